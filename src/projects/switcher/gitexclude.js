'use strict';
// Keeps a project's settings file out of git the way the app does when it
// creates that file: an entry in the repository's own exclude list, which
// no commit carries.

const path = require('path');
const { replaceFile } = require('./files');

const settingsEntry = '.vscode/settings.json';

function listsSettingsFile(exclude) {
  return exclude.toString('latin1').split('\n').some((line) => line.replace(/^[ \t]+|[ \t]+$/g, '') === settingsEntry);
}

// Never fails. Only a real ".git" folder counts: a link to one, or the ".git"
// file of a worktree or submodule, is left alone; so is an exclude list that
// exists but cannot be read. The list is extended as bytes, so any encoding survives.
function addGitExclude(fs, folder) {
  const repository = path.join(folder, '.git');
  try {
    if (!fs.lstatSync(repository).isDirectory()) return;
  } catch {
    return;
  }
  const file = path.join(repository, 'info', 'exclude');
  let exclude = Buffer.alloc(0);
  try {
    exclude = fs.readFileSync(file);
  } catch (error) {
    if (error.code !== 'ENOENT') return;
  }
  if (listsSettingsFile(exclude)) return;

  try {
    fs.mkdirSync(path.dirname(file), { recursive: true });
  } catch {
    // The write below says whether the folder is there.
  }
  const separator = exclude.length > 0 && exclude[exclude.length - 1] !== 0x0a ? '\n' : '';
  try {
    replaceFile(fs, file, Buffer.concat([exclude, Buffer.from(separator + '# added by Quotaring\n' + settingsEntry + '\n')]));
  } catch {
    // Git then lists the settings file, as it would without the switcher.
  }
}

module.exports = { addGitExclude };
