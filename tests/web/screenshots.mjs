#!/usr/bin/env node
// Pictures of the web build at a phone's landscape size (844x390 CSS pixels at DPR 2), from
// headless Chromium: the menu, the weapon shop and a fight, as a player on a phone sees them.
//
//   node tests/web/screenshots.mjs BUILD_WEB_FOLDER [OUT_FOLDER]     (default: web-screenshots
//                                                                     beside the build folder)
// Writes web-menu.png, web-shop.png and web-fight.png (Farm Road a few seconds in); look at
// them before using one.

import fs from 'node:fs';
import path from 'node:path';

import { launch, tempProfile } from './lib/browser.mjs';
import { LEVEL_PLAYING, drag, gameTime, openGame, shoot, tap, waitForChange } from './lib/game.mjs';
import { startServer } from './lib/server.mjs';

// Seconds into the first level before the fight's picture: the zombies have come close.
const FIGHT_SECONDS = 6;
const LEVEL_OVER = /Level over: /;

async function main() {
  const [folderArg, outArg] = process.argv.slice(2);
  if (!folderArg) {
    console.error('usage: node tests/web/screenshots.mjs BUILD_WEB_FOLDER [OUT_FOLDER]');
    process.exit(2);
  }
  const folder = path.resolve(folderArg);
  const out = path.resolve(outArg ?? path.join(folder, '..', 'web-screenshots'));
  fs.mkdirSync(out, { recursive: true });
  const server = await startServer(folder);
  const profile = tempProfile('screenshots');
  const browser = await launch({ userDataDir: profile });
  try {
    const game = await openGame(browser, `${server.url}?seed=1`);
    await game.frames(60); // the menu's opening animations
    const menu = await shoot(game, out, 'web-menu.png');
    console.log(`screenshots: wrote ${path.join(out, 'web-menu.png')}`);
    await tap(game, 'weaponsTab');
    await waitForChange(game, menu, { above: 0.05 });
    await game.frames(60);
    await shoot(game, out, 'web-shop.png');
    console.log(`screenshots: wrote ${path.join(out, 'web-shop.png')}`);
    await game.page.close();

    const fight = await openGame(browser, `${server.url}?level=1&seed=1`, { waitForMenu: false });
    await fight.waitForLine(LEVEL_PLAYING, { timeoutMs: 120000, what: 'the level' });
    // One step toward the camera (the walk hint goes away), then stand and fire.
    await fight.frames(20);
    const finger = await drag(fight, 'walkFrom', 'walkTo');
    await finger.end();
    const start = await gameTime(fight);
    // Without the game's clock, the page's: the level runs in real time while the page is shown.
    if (start === null) await new Promise((resolve) => setTimeout(resolve, FIGHT_SECONDS * 1000));
    else {
      await fight.waitFor(
        (until) => window.Module._brindlefort_web_game_time() >= until,
        start + FIGHT_SECONDS,
        { timeoutMs: 180000, what: `${FIGHT_SECONDS} s into the level` },
      );
    }
    await shoot(fight, out, 'web-fight.png');
    if (fight.linesMatching(LEVEL_OVER).length) throw new Error(`the level was over before the picture; see ${path.join(out, 'web-fight.png')}`);
    console.log(`screenshots: wrote ${path.join(out, 'web-fight.png')}`);
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`screenshots: ${error.message}`);
  process.exit(1);
});
