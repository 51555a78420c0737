// The page's own logic, without a browser (node --test tests/web): the address as the game's
// command line, the coalesced write-outs of the data folder, the render-scale cap.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { AddressError, gameArguments } from '../../web/shell/args.js';
import { bufferSize } from '../../web/shell/display.js';
import { makeSyncer } from '../../web/shell/storage.js';
import { pickLanguage } from '../../web/shell/texts.js';

test('the address becomes the command line, the data folder last', () => {
  const cases = [
    ['', ['--data-dir', '/data']],
    ['?level=3', ['--level', '3', '--data-dir', '/data']],
    ['?autoplay=1&levels=2&seed=1', ['--autoplay', '--levels', '2', '--seed', '1', '--data-dir', '/data']],
    ['?show-fps=1&lang=zh-Hans', ['--show-fps', '--lang', 'zh-Hans', '--data-dir', '/data']],
    ['?show-fps=0', ['--data-dir', '/data']],
    // A flag with another value reaches the game, which refuses it with its own message.
    ['?autoplay=yes', ['--autoplay=yes', '--data-dir', '/data']],
    ['?safe-area=40,0,40,20', ['--safe-area', '40,0,40,20', '--data-dir', '/data']],
    // Unknown names and empty values are the game's to refuse.
    ['?speed=2&level=', ['--speed', '2', '--level', '', '--data-dir', '/data']],
  ];
  for (const [search, expected] of cases) assert.deepEqual(gameArguments(search), expected, search);
});

test('options naming files are refused from the address', () => {
  for (const name of ['data-dir', 'log', 'screenshot', 'input-script', 'assets']) {
    assert.throws(() => gameArguments(`?${name}=/data/store.db`), AddressError, name);
  }
});

// A sync stand-in whose write-outs end when the test says.
function fakeSync() {
  const pending = [];
  const sync = (done) => pending.push(done);
  return { sync, pending, end: (error = null) => pending.shift()(error) };
}

function fakeTimers() {
  const timers = [];
  return {
    timers,
    setTimeout: (fn, ms) => timers.push({ fn, ms }),
    clearTimeout: (id) => {
      if (timers[id - 1]) timers[id - 1].fn = null;
    },
    // Runs the oldest timer still set; returns its delay.
    fire() {
      const t = timers.find((timer) => timer.fn);
      const fn = t.fn;
      t.fn = null;
      fn();
      return t.ms;
    },
  };
}

const quiet = { error() {}, info() {} };

test('write-outs: one in flight, saves meanwhile collapse into one queued behind it', () => {
  const s = fakeSync();
  const syncer = makeSyncer(s.sync, { log: quiet, timers: fakeTimers() });
  syncer.request();
  syncer.request();
  syncer.request();
  syncer.request();
  assert.equal(s.pending.length, 1, 'one sync in flight');
  s.end();
  assert.equal(s.pending.length, 1, 'the queued one starts when the first ends');
  s.end();
  assert.equal(s.pending.length, 0, 'and no more');
  assert.equal(syncer.state.syncs, 2);
  assert.ok(syncer.idle);
});

test('a failed write-out is retried after growing delays, saves meanwhile ride on the retry', () => {
  const s = fakeSync();
  const timers = fakeTimers();
  const errors = [];
  const syncer = makeSyncer(s.sync, { log: { error: (m) => errors.push(m), info() {} }, timers, delays: [10, 20, 40] });
  syncer.request();
  syncer.request(); // queued
  s.end(new Error('QuotaExceededError'));
  assert.equal(errors.length, 1);
  assert.match(errors[0], /QuotaExceededError/);
  assert.equal(s.pending.length, 0, 'nothing runs before the retry');
  syncer.request();
  assert.equal(s.pending.length, 0, 'a save while waiting does not start another');
  assert.equal(timers.fire(), 10);
  s.end(new Error('again'));
  assert.equal(timers.fire(), 20);
  s.end(new Error('again'));
  assert.equal(timers.fire(), 40);
  s.end(new Error('again'));
  assert.equal(timers.fire(), 40, 'the delay stops growing at the last step');
  s.end();
  assert.equal(syncer.state.failures, 0);
  assert.equal(syncer.state.syncs, 1);
  assert.ok(syncer.idle);
  // After a success the next failure starts from the first delay again.
  syncer.request();
  s.end(new Error('once more'));
  assert.equal(timers.fire(), 10);
  s.end();
});

test('flush runs a waiting retry at once; a sync that throws counts as failed', () => {
  const timers = fakeTimers();
  let calls = 0;
  const syncer = makeSyncer(
    (done) => {
      calls += 1;
      if (calls === 1) throw new Error('no database');
      done(null);
    },
    { log: quiet, timers },
  );
  syncer.request();
  assert.ok(syncer.state.retrying);
  syncer.flush();
  assert.equal(calls, 2);
  assert.ok(syncer.idle);
  assert.equal(timers.timers[0].fn, null, 'the retry timer was dropped');
});

test('a disabled syncer writes nothing (stored saves that could not be read stay)', () => {
  const s = fakeSync();
  const syncer = makeSyncer(s.sync, { log: quiet, timers: fakeTimers() });
  syncer.disable('reading failed');
  syncer.request();
  assert.equal(s.pending.length, 0);
});

test('the drawing buffer: CSS pixels times the pixel ratio, at most 2x and ~2.5 megapixels', () => {
  const cases = [
    [844, 390, 2, 1688, 780],
    [844, 390, 3, 1688, 780], // a 3x phone renders at 2x
    [1280, 720, 1, 1280, 720],
    [1366, 1024, 2, 1826, 1369], // a large tablet: capped by the pixel count
  ];
  for (const [w, h, dpr, bw, bh] of cases) {
    const size = bufferSize(w, h, dpr);
    assert.deepEqual([size.width, size.height], [bw, bh], `${w}x${h} at ${dpr}`);
    assert.ok(size.width * size.height <= 2.5e6 + 2 * (bw + bh));
  }
});

test('the page speaks the language asked for, else the browser’s, else English', () => {
  assert.equal(pickLanguage('?lang=zh-Hans', ['en-GB']), 'zh-Hans');
  assert.equal(pickLanguage('', ['zh-CN', 'en']), 'zh-Hans');
  assert.equal(pickLanguage('', ['fr-FR', 'de']), 'en');
  assert.equal(pickLanguage('?lang=xx', ['en-US']), 'en');
});
