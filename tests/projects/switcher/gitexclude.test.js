'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { addGitExclude } = require('../../../src/projects/switcher/gitexclude');

const added = '# added by Quotaring\n.vscode/settings.json\n';

function project(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'switcher-git-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

function excludeAfter(t, before) {
  const folder = project(t);
  fs.mkdirSync(path.join(folder, '.git/info'), { recursive: true });
  const file = path.join(folder, '.git/info/exclude');
  if (before !== null) fs.writeFileSync(file, before);
  addGitExclude(fs, folder);
  return fs.readdirSync(path.dirname(file)).length === 1 && fs.existsSync(file) ? fs.readFileSync(file, 'latin1') : null;
}

test('the entry is appended to the repository\'s exclude list once', (t) => {
  const cases = [
    [null, added],
    ['', added],
    ['*.log\n', '*.log\n' + added],
    ['*.log', '*.log\n' + added],
    ['\xe9t\xe9\n', '\xe9t\xe9\n' + added],
    ['  .vscode/settings.json\t\n', '  .vscode/settings.json\t\n'],
    ['# .vscode/settings.json\n', '# .vscode/settings.json\n' + added],
    [added, added],
  ];
  for (const [before, after] of cases)
    assert.equal(excludeAfter(t, before === null ? null : Buffer.from(before, 'latin1')), after, JSON.stringify(before));
});

test('an info folder that is missing is made', (t) => {
  const folder = project(t);
  fs.mkdirSync(path.join(folder, '.git'));
  addGitExclude(fs, folder);
  assert.equal(fs.readFileSync(path.join(folder, '.git/info/exclude'), 'utf8'), added);
});

test('only a real .git folder gets the entry', (t) => {
  const folder = project(t);
  addGitExclude(fs, folder);
  assert.deepEqual(fs.readdirSync(folder), []);

  const linked = project(t);
  const elsewhere = project(t);
  fs.mkdirSync(path.join(elsewhere, 'info'));
  fs.symlinkSync(elsewhere, path.join(linked, '.git'));
  addGitExclude(fs, linked);
  assert.deepEqual(fs.readdirSync(path.join(elsewhere, 'info')), []);

  const worktree = project(t);
  fs.writeFileSync(path.join(worktree, '.git'), 'gitdir: /elsewhere\n');
  addGitExclude(fs, worktree);
  assert.equal(fs.readFileSync(path.join(worktree, '.git'), 'utf8'), 'gitdir: /elsewhere\n');
});

test('an exclude list that cannot be read is left alone', (t) => {
  const folder = project(t);
  fs.mkdirSync(path.join(folder, '.git/info/exclude'), { recursive: true });
  addGitExclude(fs, folder);
  assert.deepEqual(fs.readdirSync(path.join(folder, '.git/info')), ['exclude']);
  assert.ok(fs.statSync(path.join(folder, '.git/info/exclude')).isDirectory());
});
