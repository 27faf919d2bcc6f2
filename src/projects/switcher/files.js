'use strict';
// Files replaced whole: a temporary file beside the target, moved over it once
// every byte is on disk, so a reader sees the old file or the new one.

const crypto = require('crypto');

// Throws the file system's error, with the target unchanged and no temporary left.
function replaceFile(fs, file, bytes) {
  const temporary = `${file}.${crypto.randomBytes(6).toString('hex')}.tmp`;
  let mode = 0o666;
  try {
    mode = fs.statSync(file).mode & 0o7777;
  } catch {
    // A new file gets the usual mode.
  }
  try {
    const fd = fs.openSync(temporary, 'wx', mode);
    try {
      fs.writeSync(fd, bytes);
      fs.fsyncSync(fd);
    } finally {
      fs.closeSync(fd);
    }
    fs.renameSync(temporary, file);
  } catch (error) {
    fs.rmSync(temporary, { force: true });
    throw error;
  }
}

module.exports = { replaceFile };
