'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { summaryPath, parseAccounts, readAccounts } = require('../../../src/projects/switcher/accounts');

const home = '/home/me';

function summary(accounts, version = 1) {
  return JSON.stringify({ version, updatedAt: '2025-03-01T08:15:30Z', accounts }, null, 2);
}

function entry(name, badge, configDir) {
  return { id: '6F9619FF-8B86-D011-B42D-00C04FC964FF', name, badge, configDir, email: null, plan: null, session: 12.5, weekly: null };
}

test('the summary lives in the app folder of the data folder', () => {
  assert.equal(summaryPath({}, 'linux', home), '/home/me/.local/share/Quotaring/accounts.json');
  assert.equal(summaryPath({ XDG_DATA_HOME: '/data' }, 'linux', home), '/data/Quotaring/accounts.json');
  assert.equal(summaryPath({ XDG_DATA_HOME: 'relative' }, 'linux', home), '/home/me/.local/share/Quotaring/accounts.json');
  assert.equal(summaryPath({ XDG_DATA_HOME: '/data' }, 'darwin', home),
    '/home/me/Library/Application Support/Quotaring/accounts.json');
});

test('accounts keep their order, with null for the default profile', () => {
  const accounts = parseAccounts(summary([
    entry('Work', 'W', '/home/me/.claude-work/'),
    entry('Personal', 'P', null),
    entry('Side', '', '~/.claude-side'),
  ]), home);
  assert.deepEqual(accounts, [
    { name: 'Work', badge: 'W', configDir: '/home/me/.claude-work' },
    { name: 'Personal', badge: 'P', configDir: null },
    { name: 'Side', badge: '', configDir: '/home/me/.claude-side' },
  ]);
});

test('entries of another shape are left out', () => {
  const accounts = parseAccounts(summary([
    entry('No badge', undefined, null),
    entry(7, 'X', null),
    entry('Folder as number', 'N', 3),
    'Work',
    null,
    entry('Kept', 'K', '/srv/k'),
  ]), home);
  assert.deepEqual(accounts.map((a) => a.name), ['Kept']);
});

test('a text that is not a version 1 summary gives no accounts', () => {
  for (const text of ['', 'not json', '[]', 'null', '{"version":1}', summary([entry('A', 'A', null)], 2),
    JSON.stringify({ version: 1, accounts: {} })])
    assert.deepEqual(parseAccounts(text, home), [], text);
});

test('a missing or unreadable summary gives no accounts', () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'switcher-'));
  try {
    const file = path.join(folder, 'accounts.json');
    assert.deepEqual(readAccounts(fs, file, home), []);
    fs.mkdirSync(file);
    assert.deepEqual(readAccounts(fs, file, home), []);
    fs.rmdirSync(file);
    fs.writeFileSync(file, summary([entry('Work', 'W', '/srv/w')]));
    assert.deepEqual(readAccounts(fs, file, home), [{ name: 'Work', badge: 'W', configDir: '/srv/w' }]);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
