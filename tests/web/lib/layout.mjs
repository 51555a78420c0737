// Screen positions of the game's menu on the phone's screen. The game lays its UI out on a
// 1920x1080 reference scaled to the screen's height; scripts/screenshots writes its taps as
// pixels of a 1280x720 screen from the bottom-left. A position keeps its distance (in reference
// units) from the side it is anchored to: 'left', 'right', 'center', or 'stretch' for the
// bottom tabs, which share the width in thirds.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const REFERENCE_HEIGHT = 1080;
const REFERENCE_WIDTH = 1920;
const SCRIPT_TO_UNITS = REFERENCE_HEIGHT / 720;

export function layoutPoint(x, y, anchor, view) {
  const scale = view.height / REFERENCE_HEIGHT; // CSS pixels per reference unit
  const width = view.width / scale; // the screen's width in reference units
  const ux = x * SCRIPT_TO_UNITS;
  const uy = y * SCRIPT_TO_UNITS;
  const shift = { left: 0, center: (width - REFERENCE_WIDTH) / 2, right: width - REFERENCE_WIDTH };
  const X = anchor === 'stretch' ? (ux * width) / REFERENCE_WIDTH : ux + shift[anchor];
  if (X === undefined || Number.isNaN(X)) throw new Error(`layoutPoint: unknown anchor ${anchor}`);
  return { x: X * scale, y: view.height - uy * scale };
}

// The menu's taps, where scripts/screenshots taps them (its lines "tap X Y WAIT  # what"), so
// that a layout change that moves a button moves both; the side each is anchored to is ours.
const FROM_SCREENSHOTS = {
  charactersTab: ['Characters tab', 'stretch'],
  weaponsTab: ['Weapons tab', 'stretch'],
  levelsTab: ['Levels tab', 'stretch'],
  settings: ['Settings', 'right'], // in the Levels window, left of the counters
  addCash: ['Add cash', 'center'], // in the settings panel, centred on the screen
  closeSettings: ['Close', 'center'],
};

export const SCREENSHOTS_SCRIPT = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'scripts', 'screenshots');

function readTaps(script) {
  const taps = {};
  const text = fs.readFileSync(script, 'utf8');
  for (const [name, [what, anchor]] of Object.entries(FROM_SCREENSHOTS)) {
    const line = text.split('\n').find((l) => new RegExp(`^\\s*tap \\d+ \\d+ .*# ${what}\\b`).test(l));
    if (!line) throw new Error(`${script}: no "tap X Y ... # ${what}" line to take the ${name} position from`);
    const [, x, y] = line.match(/tap (\d+) (\d+)/);
    taps[name] = [Number(x), Number(y), anchor];
  }
  return taps;
}

export const TAPS = {
  ...readTaps(SCREENSHOTS_SCRIPT),
  // The first level's slot: the grid (3 columns of 420x290, 36 apart) is centred under the
  // window's top 150 units: its first cell's centre is 456 units left of the middle, 145 below.
  firstLevel: [336, 523, 'center'],
  // Where a finger walks the survivor (the joystick follows the finger) and where it goes.
  walkFrom: [640, 200, 'center'],
  walkTo: [640, 120, 'center'],
  // The play HUD's Pause button: 200x96 units, 32 from the right edge and 28 from the top.
  pause: [1192, 669, 'right'],
};

export function tapPoint(name, view) {
  const [x, y, anchor] = TAPS[name];
  return layoutPoint(x, y, anchor, view);
}

// The menu's counters (cash and kills) at the top right: 540x96 units, 32 from the right edge
// and 28 from the top; in device pixels of a screenshot.
export function countersRegion(view) {
  const scale = (view.height / REFERENCE_HEIGHT) * view.deviceScaleFactor;
  const width = view.width * view.deviceScaleFactor;
  return {
    x: Math.round(width - (32 + 540) * scale),
    y: Math.round(28 * scale),
    width: Math.round(540 * scale),
    height: Math.round(96 * scale),
  };
}
