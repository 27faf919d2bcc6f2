'use strict';
// A stand-in for the part of the editor API the switcher uses: one window
// with its workspace settings, terminal environment, status bar and quick pick.

const ConfigurationTarget = { Global: 1, Workspace: 2, WorkspaceFolder: 3 };
const StatusBarAlignment = { Left: 1, Right: 2 };

function fakeWindow({ settings = {}, folders = ['/work/project'], failWrites = false } = {}) {
  const listeners = { configuration: [], folders: [] };
  const commands = new Map();
  const terminalEnv = new Map();
  const window = {
    settings: { ...settings }, // workspace settings, keyed "section.key"
    writes: [],
    errors: [],
    statusItems: [],
    quickPicks: [],
    pickAnswer: (items) => undefined,
    terminalEnv,
  };

  const vscode = {
    ConfigurationTarget,
    StatusBarAlignment,
    workspace: {
      workspaceFolders: folders.map((path, index) => ({ index, name: path, uri: { fsPath: path } })),
      getConfiguration(section) {
        return {
          inspect(key) {
            return { key: section + '.' + key, workspaceValue: window.settings[section + '.' + key] };
          },
          async update(key, value, target) {
            const name = section + '.' + key;
            window.writes.push({ name, value, target });
            if (failWrites) throw new Error('Unable to write into workspace settings.');
            if (target !== ConfigurationTarget.Workspace) return;
            if (value === undefined) delete window.settings[name];
            else window.settings[name] = value;
            for (const listener of listeners.configuration)
              listener({ affectsConfiguration: (prefix) => name === prefix || name.startsWith(prefix + '.') });
          },
        };
      },
      onDidChangeConfiguration(listener) {
        listeners.configuration.push(listener);
        return { dispose() {} };
      },
      onDidChangeWorkspaceFolders(listener) {
        listeners.folders.push(listener);
        return { dispose() {} };
      },
    },
    window: {
      createStatusBarItem(alignment, priority) {
        const item = { alignment, priority, text: '', tooltip: '', command: undefined, visible: false };
        item.show = () => { item.visible = true; };
        item.hide = () => { item.visible = false; };
        item.dispose = () => {};
        window.statusItems.push(item);
        return item;
      },
      async showQuickPick(items, options) {
        window.quickPicks.push({ items, options });
        return window.pickAnswer(items);
      },
      showErrorMessage(message) {
        window.errors.push(message);
      },
    },
    commands: {
      registerCommand(id, callback) {
        commands.set(id, callback);
        return { dispose() {} };
      },
    },
  };

  const context = {
    subscriptions: [],
    environmentVariableCollection: {
      replace(name, value) { terminalEnv.set(name, value); },
      delete(name) { terminalEnv.delete(name); },
    },
  };

  // Someone else (the app, the user) edits the workspace settings file.
  window.editSettings = (name, value) => {
    if (value === undefined) delete window.settings[name];
    else window.settings[name] = value;
    for (const listener of listeners.configuration)
      listener({ affectsConfiguration: (prefix) => name === prefix || name.startsWith(prefix + '.') });
  };
  window.changeFolders = (paths) => {
    vscode.workspace.workspaceFolders = paths.length ? paths.map((path, index) => ({ index, name: path })) : undefined;
    for (const listener of listeners.folders) listener({ added: [], removed: [] });
  };
  window.run = (id) => commands.get(id)();
  window.statusItem = () => window.statusItems[0];

  return { vscode, context, window };
}

module.exports = { fakeWindow, ConfigurationTarget };
