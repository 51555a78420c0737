// Steps shared by the browser tests, the screenshots and the bench: open the game on a page and
// wait for its menu, tap its layout positions, shoot and compare the screen.

import { GamePage, PHONE } from './browser.mjs';
import { decode, difference, save } from './image.mjs';
import { tapPoint } from './layout.mjs';

// The line the game prints once its menu is up and takes input ("menu ready" on standard
// output; the log's own line says the same).
export const MENU_READY = /^menu ready$|Main menu interactive at frame/;
export const LEVEL_PLAYING = /Change state Game\.States\.GamePlayState/;

// `beforeLoad(page)` runs before the page is loaded (scripts to add to the document, interceptions).
export async function openGame(context, url, { viewport = PHONE, waitForMenu = true, timeoutMs = 120000, beforeLoad } = {}) {
  const game = await GamePage.open(context, viewport);
  game.viewport = viewport;
  if (beforeLoad) await beforeLoad(game.page);
  await game.goto(url);
  if (waitForMenu) await game.waitForLine(MENU_READY, { timeoutMs, what: '"menu ready"' });
  return game;
}

export async function tap(game, name) {
  const { x, y } = tapPoint(name, game.viewport);
  await game.page.touchscreen.tap(x, y);
}

// A finger put down at `from`, moved in `steps` to `to` one frame apart, and held there; the
// returned handle lifts it (handle.end()).
export async function drag(game, from, to, steps = 12) {
  const a = tapPoint(from, game.viewport);
  const b = tapPoint(to, game.viewport);
  const touch = await game.page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= steps; i += 1) {
    await touch.move(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
    await game.frames(1);
  }
  return touch;
}

export async function shoot(game, out, name) {
  const buffer = await game.page.screenshot({ type: 'png' });
  if (out && name) save(out, name, buffer);
  return decode(buffer);
}

// Shoots until the screen differs from `before` by more than `above` (a share of the pixels,
// in `region` if given); returns the picture and the difference.
export async function waitForChange(game, before, { above, region = null, out, name, timeoutMs = 30000 }) {
  const deadline = Date.now() + timeoutMs;
  let best = 0;
  for (;;) {
    await game.frames(2);
    const now = await shoot(game);
    const changed = difference(before, now, region);
    best = Math.max(best, changed);
    if (changed > above) {
      await shoot(game, out, name);
      return { picture: now, changed };
    }
    if (Date.now() > deadline) {
      await shoot(game, out, name);
      throw new Error(`the screen did not change (at most ${(100 * best).toFixed(1)}% of the pixels, wanted over ${(100 * above).toFixed(1)}%); see ${name}`);
    }
  }
}

// Shoots until two pictures `frames` apart agree in `region` (a counter that counts up settles).
export async function waitForStill(game, region, { frames = 10, timeoutMs = 30000 } = {}) {
  const deadline = Date.now() + timeoutMs;
  let last = await shoot(game);
  for (;;) {
    await game.frames(frames);
    const now = await shoot(game);
    if (difference(last, now, region) === 0) return now;
    if (Date.now() > deadline) throw new Error('the screen did not settle');
    last = now;
  }
}

export async function gameTime(game) {
  return game.page.evaluate(() => {
    const f = window.Module?._brindlefort_web_game_time;
    return typeof f === 'function' ? f() : null;
  });
}
