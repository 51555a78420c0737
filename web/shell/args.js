// The game's command line from the page's address: ?level=3&show-fps=1 -> --level 3 --show-fps.
// The game checks the options itself and prints its usage message for a bad one; this file only
// spells them. Kept free of the DOM so that node can test it.

// Options that take no value: `name=1` passes `--name`, `name=0` leaves it out. Any other value
// is handed on as `--name=value`, which the game refuses with its own message ("takes no value").
export const FLAGS = new Set([
  'autoplay',
  'show-fps',
  'state-hash',
  'platform',
  'fullscreen',
  'windowed',
  'headless',
  'version',
  'help',
]);

// Options that name a file or folder. A link could otherwise point the game's log or screenshot
// at the save store and damage it, so the page takes none of them from the address.
export const PATH_OPTIONS = new Set(['data-dir', 'assets', 'log', 'screenshot', 'input-script']);

// Where the page mounts the browser's persistent storage; always the game's data folder.
export const DATA_DIR = '/data';

export class AddressError extends Error {}

// Returns the argument list for `Module.arguments`; throws AddressError for an option the page
// itself refuses (a path).
export function gameArguments(search) {
  const args = [];
  for (const [name, value] of new URLSearchParams(search)) {
    if (PATH_OPTIONS.has(name)) {
      throw new AddressError(
        `--${name}: names a file, which the web page does not take from its address (?${name}=...)`,
      );
    }
    if (FLAGS.has(name)) {
      if (value === '1' || value === '' || value === 'true') args.push(`--${name}`);
      else if (value !== '0' && value !== 'false') args.push(`--${name}=${value}`);
      continue;
    }
    args.push(`--${name}`, value);
  }
  args.push('--data-dir', DATA_DIR);
  return args;
}
