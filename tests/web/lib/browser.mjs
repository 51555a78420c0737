// Debian's Chromium through puppeteer-core, as a landscape phone with touch, and a page wrapper
// that collects the game's console lines so that a case can wait for one.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };

export function chromiumPath() {
  const found = process.env.CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(found)) throw new Error(`no Chromium at ${found} (set CHROMIUM, or apt-get install chromium)`);
  return found;
}

export function tempProfile(label = 'profile') {
  return fs.mkdtempSync(path.join(os.tmpdir(), `brindlefort-web-${label}-`));
}

// WebGL 2 in headless Chromium needs ANGLE on SwiftShader (--use-gl=swiftshader gives none).
export async function launch({ userDataDir, args = [] } = {}) {
  const flags = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    '--autoplay-policy=user-gesture-required',
    ...args,
  ];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true, // --headless=new
    userDataDir: userDataDir ?? tempProfile(),
    args: flags,
    defaultViewport: null,
    protocolTimeout: 600000,
  });
}

// A page with the phone's screen, and the console's lines kept in order.
export class GamePage {
  static async open(browser, viewport = PHONE) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    return new GamePage(page);
  }

  constructor(page) {
    this.page = page;
    this.lines = [];
    this.waiters = new Set();
    page.on('console', (message) => this.add(message.text()));
    page.on('pageerror', (error) => this.add(`[pageerror] ${error.message}`));
  }

  add(line) {
    this.lines.push(line);
    if (process.env.WEB_TEST_VERBOSE) console.log(`    | ${line}`);
    for (const waiter of this.waiters) waiter();
  }

  // Index to wait from: lines before it do not count (a reload starts a new count).
  mark() {
    return this.lines.length;
  }

  // Waits for a line matching `pattern` at or after `from`; returns the match.
  waitForLine(pattern, { from = 0, timeoutMs = 60000, what = String(pattern) } = {}) {
    return new Promise((resolve, reject) => {
      const check = () => {
        for (let i = from; i < this.lines.length; i += 1) {
          const match = this.lines[i].match(pattern);
          if (match) {
            cleanup();
            resolve(Object.assign(match, { index: i }));
            return true;
          }
        }
        return false;
      };
      const timer = setTimeout(() => {
        cleanup();
        reject(new Error(`no ${what} in ${timeoutMs / 1000} s; last lines:\n${this.tail()}`));
      }, timeoutMs);
      const cleanup = () => {
        clearTimeout(timer);
        this.waiters.delete(check);
      };
      if (!check()) this.waiters.add(check);
    });
  }

  linesMatching(pattern, from = 0) {
    return this.lines.slice(from).filter((line) => pattern.test(line));
  }

  tail(count = 15) {
    return this.lines.slice(-count).map((line) => `      ${line}`).join('\n');
  }

  async goto(url) {
    await this.page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
  }

  // Waits for `count` animation frames of the page: time for the game to take in an input,
  // never a deadline on a result.
  frames(count) {
    return this.page.evaluate(
      (n) =>
        new Promise((resolve) => {
          const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
          requestAnimationFrame(step);
        }),
      count,
    );
  }

  web() {
    return this.page.evaluate(() => {
      const w = window.brindlefortWeb;
      return w && { ...w, storage: w.storage && { ...w.storage } };
    });
  }

  async waitFor(fn, arg, { timeoutMs = 60000, what = 'the page state' } = {}) {
    try {
      return await this.page.waitForFunction(fn, { timeout: timeoutMs, polling: 100 }, arg);
    } catch (error) {
      throw new Error(`${what} not reached in ${timeoutMs / 1000} s (${error.message.split('\n')[0]}); last lines:\n${this.tail()}`);
    }
  }
}
