'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { normalizedPath, chosenConfigDir, settingsConfigDir, sameFolder, homeAbbreviated } = require('../../../src/projects/switcher/configdir');

const home = '/home/me';

test('a setting value names a profile folder or the default profile', () => {
  const cases = [
    [undefined, null],
    [null, null],
    [42, null],
    [{ path: '/x' }, null],
    ['', null],
    [' \n', null],
    ['/Users/me/.claude-work', '/Users/me/.claude-work'],
    ['  ~/.claude-work/ \n', '/home/me/.claude-work'],
    ['~', '/home/me'],
    ['~bob/.claude', '~bob/.claude'],
    ['/a/b//', '/a/b'],
    ['/', '/'],
  ];
  for (const [value, expected] of cases)
    assert.equal(chosenConfigDir(value, home), expected, JSON.stringify(value));
});

test('paths are normalized by the rule the app uses, from its own table', () => {
  const table = JSON.parse(fs.readFileSync(path.join(__dirname, '../../fixtures/paths/normalizedpath.json'), 'utf8'));
  assert.ok(table.cases.length > 20);
  for (const [name, text, expected] of table.cases) {
    assert.equal(normalizedPath(text, table.home), expected, name);
    assert.equal(normalizedPath(expected, table.home), expected, name + ', normalized again');
  }
});

test('a setting text chooses the profile folder the app reads from it, from its own table', () => {
  const table = JSON.parse(fs.readFileSync(path.join(__dirname, '../../fixtures/paths/configdirsetting.json'), 'utf8'));
  assert.ok(table.cases.length > 0);
  for (const [name, text, expected] of table.cases)
    assert.equal(chosenConfigDir(text, table.home), expected, name);
});

test('a project\'s settings choose a profile folder by the rule the app uses, from its own table', () => {
  const table = JSON.parse(fs.readFileSync(path.join(__dirname, '../../fixtures/projects/settingsconfigdir.json'), 'utf8'));
  assert.ok(table.cases.length > 10);
  for (const [name, settings, expected] of table.cases)
    assert.equal(settingsConfigDir(settings, table.home), expected, name);
});

test('folders compare by canonical equivalence, the default profile only to itself', () => {
  assert.ok(sameFolder('/home/me/.claude-caf\u00e9', '/home/me/.claude-cafe\u0301'));
  assert.ok(!sameFolder('/home/me/.claude-a', '/home/me/.claude-b'));
  assert.ok(sameFolder(null, null));
  assert.ok(!sameFolder(null, '/home/me/.claude'));
});

test('the home folder is abbreviated by whole folders', () => {
  assert.equal(homeAbbreviated('/home/me/.claude-work', home), '~/.claude-work');
  assert.equal(homeAbbreviated('/home/me2/.claude', home), '/home/me2/.claude');
  assert.equal(homeAbbreviated('/home/me', home), '~');
  assert.equal(homeAbbreviated('/srv/claude', home), '/srv/claude');
});
