'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const switcher = require('../../../src/projects/switcher/switcher');
const { fakeWindow, ConfigurationTarget } = require('./fakevscode');

const home = '/home/me';
const work = { name: 'Work', badge: 'W', configDir: '/home/me/.claude-work' };
const personal = { name: 'Personal', badge: 'P', configDir: null };

function start(options = {}, accounts = [work, personal]) {
  const fake = fakeWindow(options);
  const summary = { accounts };
  switcher.activate(fake.vscode, fake.context, { home, readAccounts: () => summary.accounts });
  return { ...fake, summary };
}

test('the window starts with its project\'s folder in the terminal and its account in the status bar', () => {
  const cases = [
    { settings: { 'quotaring.configDir': '~/.claude-work/' }, env: '/home/me/.claude-work', text: '$(account) W Work' },
    { settings: {}, env: undefined, text: '$(account) P Personal' },
    { settings: { 'quotaring.configDir': '' }, env: undefined, text: '$(account) P Personal' },
    { settings: { 'quotaring.configDir': 17 }, env: undefined, text: '$(account) P Personal' },
    { settings: { 'quotaring.configDir': '/srv/other' }, env: '/srv/other', text: '$(account) /srv/other' },
    { settings: { 'quotaring.configDir': '/home/me/.claude-new' }, env: '/home/me/.claude-new', text: '$(account) ~/.claude-new' },
  ];
  for (const { settings, env, text } of cases) {
    const { window, context } = start({ settings });
    assert.equal(window.terminalEnv.get('CLAUDE_CONFIG_DIR'), env, JSON.stringify(settings));
    const item = window.statusItem();
    assert.equal(item.text, text);
    assert.equal(item.command, switcher.chooseCommand);
    assert.ok(item.visible);
    assert.ok(context.subscriptions.includes(item));
  }
});

test('the default profile without an account of its own shows as Default', () => {
  const { window } = start({}, [work]);
  assert.equal(window.statusItem().text, '$(account) Default');
  assert.equal(window.statusItem().tooltip, 'Claude Code profile: ~/.claude (default)');
});

test('a changed setting is followed: the folder is replaced, then removed for the default profile', () => {
  const { window } = start();
  assert.equal(window.terminalEnv.has('CLAUDE_CONFIG_DIR'), false);

  window.editSettings('quotaring.configDir', '/home/me/.claude-work');
  assert.equal(window.terminalEnv.get('CLAUDE_CONFIG_DIR'), '/home/me/.claude-work');
  assert.equal(window.statusItem().text, '$(account) W Work');

  window.editSettings('quotaring.configDir', undefined);
  assert.equal(window.terminalEnv.has('CLAUDE_CONFIG_DIR'), false);
  assert.equal(window.statusItem().text, '$(account) P Personal');
});

test('other settings leave the terminal alone', () => {
  const { window, summary } = start({ settings: { 'quotaring.configDir': '/home/me/.claude-work' } });
  summary.accounts = [{ ...work, name: 'Renamed' }];
  window.editSettings('editor.fontSize', 14);
  window.editSettings('quotaring.other', 'x');
  assert.equal(window.statusItem().text, '$(account) W Work');
});

test('without a folder open the status item is hidden', () => {
  const { window } = start({ folders: [] });
  assert.equal(window.statusItem().visible, false);
  window.changeFolders(['/work/project']);
  assert.equal(window.statusItem().visible, true);
  window.changeFolders([]);
  assert.equal(window.statusItem().visible, false);
});

test('the pick lists the accounts in order, the default profile when no account uses it, and marks the current one', async () => {
  const side = { name: 'Side', badge: '', configDir: '/srv/side' };
  const { window } = start({ settings: { 'quotaring.configDir': '/srv/side/' } }, [work, side]);
  await window.run(switcher.chooseCommand);
  const [pick] = window.quickPicks;
  assert.deepEqual(pick.items.map(({ label, description }) => ({ label, description })), [
    { label: 'W Work', description: '~/.claude-work' },
    { label: '$(check) Side', description: '/srv/side' },
    { label: 'Default', description: '~/.claude (default)' },
  ]);
});

test('the pick reads the summary anew and offers only the default profile without one', async () => {
  const { window, summary } = start({}, []);
  await window.run(switcher.chooseCommand);
  assert.deepEqual(window.quickPicks[0].items.map((i) => i.label), ['$(check) Default']);
  summary.accounts = [personal];
  await window.run(switcher.chooseCommand);
  assert.deepEqual(window.quickPicks[1].items.map((i) => i.label), ['$(check) P Personal']);
});

test('picking an account writes its folder into the workspace settings and applies it', async () => {
  const { window } = start();
  window.pickAnswer = (items) => items.find((i) => i.label.endsWith('Work'));
  await window.run(switcher.chooseCommand);
  assert.deepEqual(window.writes, [
    { name: 'quotaring.configDir', value: '/home/me/.claude-work', target: ConfigurationTarget.Workspace },
  ]);
  assert.equal(window.terminalEnv.get('CLAUDE_CONFIG_DIR'), '/home/me/.claude-work');
  assert.equal(window.statusItem().text, '$(account) W Work');
});

test('picking the default profile removes the key', async () => {
  const { window } = start({ settings: { 'quotaring.configDir': '/home/me/.claude-work' } });
  window.pickAnswer = (items) => items.find((i) => i.label.endsWith('Personal'));
  await window.run(switcher.chooseCommand);
  assert.deepEqual(window.writes, [{ name: 'quotaring.configDir', value: undefined, target: ConfigurationTarget.Workspace }]);
  assert.equal('quotaring.configDir' in window.settings, false);
  assert.equal(window.terminalEnv.has('CLAUDE_CONFIG_DIR'), false);
});

test('a dismissed pick writes nothing', async () => {
  const { window } = start({ settings: { 'quotaring.configDir': '/home/me/.claude-work' } });
  await window.run(switcher.chooseCommand);
  assert.deepEqual(window.writes, []);
  assert.equal(window.terminalEnv.get('CLAUDE_CONFIG_DIR'), '/home/me/.claude-work');
});

test('a failed write is told and changes nothing', async () => {
  const { window } = start({ failWrites: true });
  window.pickAnswer = (items) => items[0];
  await window.run(switcher.chooseCommand);
  assert.equal(window.writes.length, 1);
  assert.deepEqual(window.errors, ["Couldn't save the account for this window: Unable to write into workspace settings."]);
  assert.equal(window.terminalEnv.has('CLAUDE_CONFIG_DIR'), false);
});
