// Downloads of the build's large files with progress: the page fetches the wasm and the data
// package itself, so that it can show one progress bar over both and retry a failed download
// without reloading, then hands the bytes to the runtime (Module.instantiateWasm and
// Module.getPreloadedPackage in app.js).

export class DownloadError extends Error {
  constructor(url, reason) {
    super(`${url}: ${reason}`);
    this.url = url;
  }
}

// Progress over several downloads: onChange(loaded, total) with total null while a size is unknown.
export class Progress {
  constructor(onChange) {
    this.onChange = onChange;
    this.parts = new Map();
  }
  set(name, loaded, total) {
    this.parts.set(name, { loaded, total });
    let sum = 0;
    let size = 0;
    let known = true;
    for (const part of this.parts.values()) {
      sum += part.loaded;
      if (part.total == null) known = false;
      else size += part.total;
    }
    this.onChange(sum, known ? size : null);
  }
}

// Fetches url into an ArrayBuffer, reporting (loaded, total) as the bytes come.
export async function fetchBytes(url, onProgress = () => {}) {
  let response;
  try {
    response = await fetch(url);
  } catch (error) {
    throw new DownloadError(url, `no connection (${error.message})`);
  }
  if (!response.ok) throw new DownloadError(url, `the server answered ${response.status} ${response.statusText}`);
  const header = Number(response.headers.get('Content-Length'));
  const total = response.headers.get('Content-Encoding') || !(header > 0) ? null : header;
  if (!response.body) {
    const whole = await response.arrayBuffer();
    onProgress(whole.byteLength, whole.byteLength);
    return whole;
  }
  const reader = response.body.getReader();
  const chunks = [];
  let loaded = 0;
  onProgress(0, total);
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      loaded += value.byteLength;
      onProgress(loaded, total);
    }
  } catch (error) {
    throw new DownloadError(url, `the download broke off after ${loaded} bytes (${error.message})`);
  }
  if (total != null && loaded !== total) throw new DownloadError(url, `got ${loaded} of ${total} bytes`);
  const bytes = new Uint8Array(loaded);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.byteLength;
  }
  onProgress(loaded, loaded);
  return bytes.buffer;
}
