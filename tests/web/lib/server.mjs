// The static server of the web build (scripts/serve-web) as a child process on a free port, or
// on a given one (the offline case stops it and starts it again on the same origin).

import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const SERVE_WEB = path.join(root, 'scripts', 'serve-web');

export async function startServer(folder, { port = 0, timeoutMs = 30000 } = {}) {
  const child = spawn('python3', [SERVE_WEB, folder, '--quiet'], {
    env: { ...process.env, PORT: String(port), HOST: '127.0.0.1' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`serve-web did not start in ${timeoutMs / 1000} s: ${output}`)), timeoutMs);
    const read = (chunk) => {
      output += chunk;
      const match = output.match(/at (http:\/\/[\d.]+:\d+\/)/);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', (chunk) => (output += chunk));
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`serve-web exited with status ${code}: ${output}`));
    });
  });
  child.removeAllListeners('exit');
  // A runner that ends on an error does not leave its server behind.
  const stopOnExit = () => child.kill('SIGTERM');
  process.on('exit', stopOnExit);
  return {
    url,
    port: Number(new URL(url).port),
    stop: () =>
      new Promise((resolve) => {
        process.off('exit', stopOnExit);
        if (child.exitCode !== null) return resolve();
        child.once('exit', () => resolve());
        child.kill('SIGTERM');
      }),
  };
}
