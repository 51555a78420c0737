// Screenshots compared pixel by pixel.

import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';

export function decode(buffer) {
  return PNG.sync.read(buffer);
}

// Share of pixels (0..1) whose colour differs by more than `threshold` in a channel, over the
// whole picture or a region {x, y, width, height}.
export function difference(a, b, region = null, threshold = 24) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  const r = region ?? { x: 0, y: 0, width: a.width, height: a.height };
  let differing = 0;
  for (let y = r.y; y < r.y + r.height; y += 1) {
    for (let x = r.x; x < r.x + r.width; x += 1) {
      const i = (y * a.width + x) * 4;
      if (
        Math.abs(a.data[i] - b.data[i]) > threshold ||
        Math.abs(a.data[i + 1] - b.data[i + 1]) > threshold ||
        Math.abs(a.data[i + 2] - b.data[i + 2]) > threshold
      )
        differing += 1;
    }
  }
  return differing / (r.width * r.height);
}

// Share of the region's pixels that are not (nearly) one colour: 0 for a blank picture.
export function busyness(png, region = null) {
  const r = region ?? { x: 0, y: 0, width: png.width, height: png.height };
  const counts = new Map();
  for (let y = r.y; y < r.y + r.height; y += 2) {
    for (let x = r.x; x < r.x + r.width; x += 2) {
      const i = (y * png.width + x) * 4;
      const key = (png.data[i] >> 4) * 256 + (png.data[i + 1] >> 4) * 16 + (png.data[i + 2] >> 4);
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  const total = [...counts.values()].reduce((a, b) => a + b, 0);
  return 1 - Math.max(...counts.values()) / total;
}

export function save(folder, name, buffer) {
  fs.mkdirSync(folder, { recursive: true });
  const file = path.join(folder, name);
  fs.writeFileSync(file, buffer);
  return file;
}
