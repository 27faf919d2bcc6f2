'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const switcher = require('../../../src/projects/switcher/switcher');
const { fakeWindow, ConfigurationTarget } = require('./fakevscode');

const home = '/home/me';
const work = { name: 'Work', badge: 'W', configDir: '/home/me/.claude-work' };
const personal = { name: 'Personal', badge: 'P', configDir: null };
const inherited = { name: 'Inherited', badge: 'I', configDir: '/home/me/.claude-inherited' };

function start(options = {}, accounts = [work, personal, inherited]) {
  const fake = fakeWindow(options);
  const summary = { accounts, listeners: [] };
  summary.changed = () => summary.listeners.forEach((listener) => listener());
  switcher.activate(fake.vscode, fake.context, {
    home,
    env: options.editorEnv || {},
    platform: 'linux',
    fs,
    userSettingsFile: options.userSettingsFile,
    readAccounts: () => summary.accounts,
    watchAccounts: (listener) => {
      summary.listeners.push(listener);
      return { dispose() {} };
    },
  });
  return { ...fake, summary };
}

function terminalFolder(window, index) {
  return window.openTerminal(index).CLAUDE_CONFIG_DIR;
}

// Settles the writes the switcher starts on its own.
function settled() {
  return new Promise((resolve) => setImmediate(resolve));
}

function temporaryFolder(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'switcher-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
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
    const { window, context } = start({ settings, editorEnv: { PATH: '/usr/bin' } });
    assert.deepEqual(window.openTerminal(), env === undefined ? { PATH: '/usr/bin' } : { PATH: '/usr/bin', CLAUDE_CONFIG_DIR: env },
      JSON.stringify(settings));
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

test('a folder the editor inherited is removed from the terminals of a default-profile window', async () => {
  const { window } = start({ editorEnv: { CLAUDE_CONFIG_DIR: '/home/me/.claude-inherited' } });
  await settled();
  assert.deepEqual(window.user['terminal.integrated.env.linux'], { CLAUDE_CONFIG_DIR: null });
  assert.equal('CLAUDE_CONFIG_DIR' in window.openTerminal(), false);
  assert.equal(window.statusItem().text, '$(account) P Personal');
  assert.equal(window.statusItem().tooltip, 'Claude Code profile: ~/.claude (default)');

  // A chosen folder still replaces it.
  window.editSettings('quotaring.configDir', '/home/me/.claude-work');
  assert.equal(terminalFolder(window), '/home/me/.claude-work');
});

test('the user\'s own terminal environment setting gains the removal in its text, comments and all', async (t) => {
  const setting = 'terminal.integrated.env.linux';
  const commented = '{\n  // My machine\n  "terminal.integrated.env.linux": {\n    // for old tools\n    "LANG": "C" /* keep */\n  },\n}\n';
  const cases = [
    { name: 'commented setting', text: commented, link: false,
      edited: commented.replace('"LANG": "C" /* keep */\n', '"LANG": "C", /* keep */\n    "CLAUDE_CONFIG_DIR": null\n') },
    { name: 'through a link', text: commented, link: true,
      edited: commented.replace('"LANG": "C" /* keep */\n', '"LANG": "C", /* keep */\n    "CLAUDE_CONFIG_DIR": null\n') },
    // The editor read another file than this one: nothing to match.
    { name: 'another value in the file', text: '{"terminal.integrated.env.linux": {"LANG": "de"}}', link: false, edited: null },
    { name: 'the setting twice', text: '{"terminal.integrated.env.linux": {}, "terminal.integrated.env.linux": {"LANG": "C"}}', link: false, edited: null },
    { name: 'no such file', text: null, link: false, edited: null },
  ];
  for (const { name, text, link, edited } of cases) {
    const folder = temporaryFolder(t);
    const file = path.join(folder, 'settings.json');
    const real = link ? path.join(folder, 'dotfiles-settings.json') : file;
    if (text !== null) fs.writeFileSync(real, text);
    if (link) fs.symlinkSync(real, file);
    const { window } = start({
      userSettings: { [setting]: { LANG: 'C' } }, userSettingsFile: file,
      editorEnv: { CLAUDE_CONFIG_DIR: '/home/me/.claude-inherited' },
    });
    await settled();
    assert.deepEqual(window.writes, [], name);
    if (edited !== null) {
      assert.equal(fs.readFileSync(file, 'utf8'), edited, name);
      assert.equal(fs.lstatSync(file).isSymbolicLink(), link, name);
      assert.deepEqual(window.warnings, [], name);
    } else {
      if (text !== null) assert.equal(fs.readFileSync(file, 'utf8'), text, name);
      assert.deepEqual(window.warnings, ['Terminals still get CLAUDE_CONFIG_DIR (~/.claude-inherited) from the editor\'s '
        + 'environment: your user settings couldn\'t be changed without rewriting "terminal.integrated.env.linux". '
        + 'Add "CLAUDE_CONFIG_DIR": null to it there to give terminals each folder\'s account.'], name);
    }
    assert.deepEqual(fs.readdirSync(folder).filter((entry) => entry.endsWith('.tmp')), [], name);
  }
});

test('a window with a choice, or without an inherited folder, leaves the user settings alone', async () => {
  for (const options of [
    { settings: { 'quotaring.configDir': '/home/me/.claude-work' }, editorEnv: { CLAUDE_CONFIG_DIR: '/home/me/.claude-inherited' } },
    { editorEnv: {} },
    { editorEnv: { CLAUDE_CONFIG_DIR: '  ' } },
  ]) {
    const { window } = start(options);
    await settled();
    assert.deepEqual(window.writes, [], JSON.stringify(options));
  }
});

test('the status bar shows the folder the terminals really use when it comes from outside the project', async () => {
  const outside = "Terminals get it from the editor's environment, not from this folder's settings.";
  const cases = [
    // The user's own terminal setting names the variable.
    { userSettings: { 'terminal.integrated.env.linux': { CLAUDE_CONFIG_DIR: '/home/me/.claude-work' } }, editorEnv: {} },
    // The removal cannot be written.
    { failWrites: true, editorEnv: { CLAUDE_CONFIG_DIR: '/home/me/.claude-work' } },
    // The user's setting is not an object: it is not replaced.
    { userSettings: { 'terminal.integrated.env.linux': 'broken' }, editorEnv: { CLAUDE_CONFIG_DIR: '/home/me/.claude-work' } },
  ];
  for (const options of cases) {
    const { window } = start(options);
    await settled();
    assert.equal(terminalFolder(window), '/home/me/.claude-work', JSON.stringify(options));
    assert.equal(window.statusItem().text, '$(account) W Work');
    assert.equal(window.statusItem().tooltip, 'Claude Code profile: ~/.claude-work\n' + outside);
  }
});

test('a changed setting is followed: the folder is replaced, then removed for the default profile', () => {
  const { window } = start();
  assert.equal(terminalFolder(window), undefined);

  window.editSettings('quotaring.configDir', '/home/me/.claude-work');
  assert.equal(terminalFolder(window), '/home/me/.claude-work');
  assert.equal(window.statusItem().text, '$(account) W Work');

  window.editSettings('quotaring.configDir', undefined);
  assert.equal(terminalFolder(window), undefined);
  assert.equal(window.statusItem().text, '$(account) P Personal');
});

test('a renamed account in the summary is shown without any setting changing', () => {
  const { window, summary } = start({ settings: { 'quotaring.configDir': '/home/me/.claude-work' } });
  summary.accounts = [{ ...work, name: 'Renamed', badge: 'R' }];
  window.editSettings('editor.fontSize', 14);
  assert.equal(window.statusItem().text, '$(account) W Work');
  summary.changed();
  assert.equal(window.statusItem().text, '$(account) R Renamed');
  assert.equal(window.statusItem().accessibilityInformation.label, 'Claude account: R Renamed');
});

test('without a folder open the status item is hidden and the command asks for one', async () => {
  const { window } = start({ folders: [] });
  assert.equal(window.statusItem().visible, false);
  await window.run(switcher.chooseCommand);
  assert.deepEqual(window.messages, ['Open a folder to choose its Claude account.']);
  assert.deepEqual(window.quickPicks, []);
  window.changeFolders(['/work/project']);
  assert.equal(window.statusItem().visible, true);
  window.changeFolders([]);
  assert.equal(window.statusItem().visible, false);
});

test('an untrusted folder\'s choice waits for trust, and applies as soon as it is given', () => {
  const { window } = start({ trusted: false, settings: { 'quotaring.configDir': '/home/me/.claude-work' } });
  assert.equal(terminalFolder(window), undefined);
  assert.equal(window.statusItem().text, '$(workspace-untrusted) P Personal');
  assert.equal(window.statusItem().tooltip,
    "Claude Code profile: ~/.claude (default)\nThis folder's own account applies once you trust the folder.");

  window.grantTrust();
  assert.equal(terminalFolder(window), '/home/me/.claude-work');
  assert.equal(window.statusItem().text, '$(account) W Work');
  assert.equal(window.statusItem().tooltip, 'Claude Code profile: ~/.claude-work');
});

test('each folder of a multi-root window gives its terminals its own account', async () => {
  const folders = ['/work/a', '/work/b', '/work/c'];
  const { window } = start({
    folders,
    settings: { 'quotaring.configDir': '/srv/shared' },
    folderSettings: { '/work/a': { 'quotaring.configDir': '/home/me/.claude-work' }, '/work/b': { 'quotaring.configDir': '' } },
  });
  assert.deepEqual(folders.map((_, index) => terminalFolder(window, index)), ['/home/me/.claude-work', undefined, '/srv/shared']);
  assert.equal(window.statusItem().text, '$(account) W Work');
  assert.equal(window.statusItem().tooltip, 'a: Claude Code profile: ~/.claude-work');

  window.openEditorIn(1);
  assert.equal(window.statusItem().text, '$(account) P Personal');
  window.pickAnswer = (items) => items.find((i) => i.label.endsWith('Work'));
  await window.run(switcher.chooseCommand);
  assert.equal(window.quickPicks[0].options.placeHolder, 'Claude account for b');
  assert.deepEqual(window.writes, [
    { name: 'quotaring.configDir', value: '/home/me/.claude-work', target: ConfigurationTarget.WorkspaceFolder, folder: '/work/b' },
  ]);
  assert.deepEqual(folders.map((_, index) => terminalFolder(window, index)),
    ['/home/me/.claude-work', '/home/me/.claude-work', '/srv/shared']);
});

test('an editor without per-folder environments gives every terminal the first folder\'s account', () => {
  const fake = fakeWindow({ folders: ['/work/a', '/work/b'], folderSettings: { '/work/a': { 'quotaring.configDir': '/srv/a' } } });
  delete fake.context.environmentVariableCollection.getScoped;
  switcher.activate(fake.vscode, fake.context, {
    home, env: {}, platform: 'linux', fs, readAccounts: () => [], watchAccounts: () => ({ dispose() {} }),
  });
  assert.deepEqual([0, 1].map((index) => terminalFolder(fake.window, index)), ['/srv/a', '/srv/a']);
});

test('the pick lists the accounts in order, the default profile when no account uses it, and marks the current one', async () => {
  const side = { name: 'Side', badge: '', configDir: '/srv/side' };
  const { window } = start({ settings: { 'quotaring.configDir': '/srv/side/' } }, [work, side]);
  await window.run(switcher.chooseCommand);
  const [pick] = window.quickPicks;
  assert.equal(pick.options.placeHolder, 'Claude account for this window');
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
    { name: 'quotaring.configDir', value: '/home/me/.claude-work', target: ConfigurationTarget.Workspace, folder: '/work/project' },
  ]);
  assert.equal(terminalFolder(window), '/home/me/.claude-work');
  assert.equal(window.statusItem().text, '$(account) W Work');
});

test('picking the default profile removes the key', async () => {
  const { window } = start({ settings: { 'quotaring.configDir': '/home/me/.claude-work' } });
  window.pickAnswer = (items) => items.find((i) => i.label.endsWith('Personal'));
  await window.run(switcher.chooseCommand);
  assert.deepEqual(window.writes.map((w) => [w.name, w.value]), [['quotaring.configDir', undefined]]);
  assert.equal('quotaring.configDir' in window.settings, false);
  assert.equal(terminalFolder(window), undefined);
});

test('a dismissed pick writes nothing', async () => {
  const { window } = start({ settings: { 'quotaring.configDir': '/home/me/.claude-work' } });
  await window.run(switcher.chooseCommand);
  assert.deepEqual(window.writes, []);
  assert.equal(terminalFolder(window), '/home/me/.claude-work');
});

test('a failed write is told and changes nothing', async () => {
  const { window } = start({ failWrites: true });
  window.pickAnswer = (items) => items[0];
  await window.run(switcher.chooseCommand);
  assert.equal(window.writes.length, 1);
  assert.deepEqual(window.errors, ["Couldn't save the account for this window: Unable to write into workspace settings."]);
  assert.equal(terminalFolder(window), undefined);
});

test('a pick that creates the settings file in a git repository keeps it out of git, as the app does', async (t) => {
  const exclude = (folder) => fs.readFileSync(path.join(folder, '.git/info/exclude'), 'utf8');
  const cases = [
    { name: 'new settings file', existing: null, pick: 'Work', added: true },
    { name: 'existing settings file', existing: '{}\n', pick: 'Work', added: false },
    { name: 'default profile, no file made', existing: null, pick: 'Personal', added: false },
  ];
  for (const { name, existing, pick, added } of cases) {
    const folder = temporaryFolder(t);
    fs.mkdirSync(path.join(folder, '.git/info'), { recursive: true });
    fs.writeFileSync(path.join(folder, '.git/info/exclude'), '# git ls-files --others --exclude-from=.git/info/exclude\n');
    if (existing !== null) {
      fs.mkdirSync(path.join(folder, '.vscode'));
      fs.writeFileSync(path.join(folder, '.vscode/settings.json'), existing);
    }
    const { window } = start({ folders: [folder], settingsOnDisk: fs });
    window.pickAnswer = (items) => items.find((i) => i.label.endsWith(pick));
    await window.run(switcher.chooseCommand);
    assert.equal(exclude(folder), '# git ls-files --others --exclude-from=.git/info/exclude\n'
      + (added ? '# added by Quotaring\n.vscode/settings.json\n' : ''), name);
  }
});

test('a pick is written to the folder\'s own settings file in every kind of window', async (t) => {
  const cases = [
    { name: 'folder window', folders: ['p'], workspace: false, chosen: null, pick: 'Work' },
    { name: 'one-folder workspace whose folder chose Work', folders: ['p'], workspace: true, chosen: work.configDir, pick: 'Personal' },
    { name: 'one-folder workspace without a choice', folders: ['p'], workspace: true, chosen: null, pick: 'Work' },
    { name: 'several folders, the second shown', folders: ['a', 'p'], workspace: true, chosen: null, pick: 'Work' },
  ];
  for (const { name, folders, workspace, chosen, pick } of cases) {
    const root = temporaryFolder(t);
    const paths = folders.map((folder) => path.join(root, folder));
    paths.forEach((folder) => fs.mkdirSync(folder));
    const project = path.join(root, 'p');
    const own = chosen === null ? {} : { 'quotaring.configDir': chosen };
    if (chosen !== null) {
      fs.mkdirSync(path.join(project, '.vscode'));
      fs.writeFileSync(path.join(project, '.vscode/settings.json'), JSON.stringify(own));
    }
    const workspaceFile = workspace ? path.join(root, 'w.code-workspace') : undefined;
    if (workspace) fs.writeFileSync(workspaceFile, JSON.stringify({ folders: paths.map((p) => ({ path: p })), settings: {} }));
    const { window } = start({
      folders: paths, workspaceFile, settingsOnDisk: fs,
      settings: workspace ? {} : own, folderSettings: workspace ? { [project]: own } : {},
    });
    window.openEditorIn(paths.indexOf(project));
    window.pickAnswer = (items) => items.find((i) => i.label.endsWith(pick));
    await window.run(switcher.chooseCommand);

    const expected = pick === 'Work' ? work.configDir : undefined;
    const written = JSON.parse(fs.readFileSync(path.join(project, '.vscode/settings.json'), 'utf8'));
    assert.equal(written['quotaring.configDir'], expected, name);
    if (workspace) assert.deepEqual(JSON.parse(fs.readFileSync(workspaceFile, 'utf8')).settings, {}, name);
    assert.equal(window.statusItem().text, pick === 'Work' ? '$(account) W Work' : '$(account) P Personal', name);
    assert.equal(terminalFolder(window, paths.indexOf(project)), expected, name);
    assert.deepEqual([window.errors, window.messages], [[], []], name);
  }
});

test('the folder\'s choice is read under the product\'s older keys and the terminal settings, and a pick replaces it', async () => {
  const cases = [
    {
      settings: { 'gaugelet.configDir': '~/.claude-work' }, before: '/home/me/.claude-work', pick: 'Personal',
      writes: [['quotaring.configDir', undefined], ['gaugelet.configDir', undefined]], after: undefined,
    },
    {
      settings: { 'limitbird.configDir': '/srv/old' }, before: '/srv/old', pick: 'Work',
      writes: [['quotaring.configDir', '/home/me/.claude-work'], ['limitbird.configDir', undefined]], after: '/home/me/.claude-work',
    },
    // Left out, the key would let the terminal setting choose again: empty text is the default profile.
    {
      settings: { 'quotaring.configDir': null, 'terminal.integrated.env.osx': { CLAUDE_CONFIG_DIR: '/srv/osx' } },
      before: '/srv/osx', pick: 'Personal', writes: [['quotaring.configDir', '']], after: undefined,
    },
  ];
  for (const { settings, before, pick, writes, after } of cases) {
    const { window } = start({ settings });
    assert.equal(terminalFolder(window), before, JSON.stringify(settings));
    window.pickAnswer = (items) => items.find((i) => i.label.endsWith(pick));
    await window.run(switcher.chooseCommand);
    assert.deepEqual(window.writes.map((w) => [w.name, w.value]), writes);
    assert.equal(terminalFolder(window), after);
    assert.equal(window.statusItem().text, after === undefined ? '$(account) P Personal' : '$(account) W Work');
  }
});

test('a pick in Restricted Mode says that it applies once the folder is trusted', async () => {
  const { window } = start({ trusted: false });
  window.pickAnswer = (items) => items.find((i) => i.label.endsWith('Work'));
  await window.run(switcher.chooseCommand);
  assert.deepEqual(window.writes.map((w) => [w.name, w.value]), [['quotaring.configDir', '/home/me/.claude-work']]);
  assert.deepEqual(window.messages, ['W Work is saved for project. It applies once you trust the folder.']);
  assert.equal(terminalFolder(window), undefined);
  window.grantTrust();
  assert.equal(terminalFolder(window), '/home/me/.claude-work');
});

test('a settings file the user may not change is reported in plain words', async () => {
  const errors = [
    new Error("EntryWriteLocked (FileSystemError): Error: EACCES: permission denied, open 'vscode-remote://localhost:8080/home/me/project/.vscode/settings.json'"),
    Object.assign(new Error('Unable to write into folder settings.'), { code: 'NoPermissions' }),
    new Error("EROFS: read-only file system, open '/home/me/project/.vscode/settings.json'"),
  ];
  for (const failWrites of errors) {
    const { window } = start({ folders: ['/home/me/project'], failWrites });
    window.pickAnswer = (items) => items[0];
    await window.run(switcher.chooseCommand);
    assert.deepEqual(window.errors, ["Couldn't save the account: ~/project/.vscode/settings.json is read-only."], failWrites.message);
  }
});
