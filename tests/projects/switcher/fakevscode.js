'use strict';
// A stand-in for the part of the editor API the switcher uses: one window with
// its folders, settings (user, workspace, each folder's own), workspace trust,
// status bar, quick pick and terminals. A terminal's environment is built as
// the editor builds it: the editor's own environment, then the terminal
// environment setting (a null removes a variable), then the extension's
// collection, its window-wide changes before those scoped to the terminal's folder.

const ConfigurationTarget = { Global: 1, Workspace: 2, WorkspaceFolder: 3 };
const StatusBarAlignment = { Left: 1, Right: 2 };
// Workspace values of these settings are ignored while the folder is untrusted.
const restricted = new Set(['quotaring.configDir', 'terminal.integrated.env.linux']);

function isObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function disposable() {
  return { dispose() {} };
}

function fakeWindow({
  settings = {},
  folderSettings = {},
  userSettings = {},
  folders = ['/work/project'],
  // A window opened from a workspace file; a window of several folders always is one.
  workspaceFile = folders.length > 1 ? '/work/window.code-workspace' : undefined,
  editorEnv = {},
  trusted = true,
  failWrites = false, // true, or the error that every write throws
  settingsOnDisk = null, // fs: workspace and folder settings are also written to their files
} = {}) {
  const listeners = { configuration: [], folders: [], trust: [], activeEditor: [] };
  const commands = new Map();
  const mutators = new Map(); // scope ('' for the window) → Map(variable → value)
  const window = {
    user: { ...userSettings },
    settings: { ...settings }, // workspace settings, keyed "section.key"
    folderSettings: Object.fromEntries(Object.entries(folderSettings).map(([path, values]) => [path, { ...values }])),
    writes: [],
    errors: [],
    warnings: [],
    messages: [],
    statusItems: [],
    quickPicks: [],
    pickAnswer: () => undefined,
    mutators,
  };

  const folderOf = (uri) => {
    const all = vscode.workspace.workspaceFolders || [];
    return all.find((f) => uri.fsPath === f.uri.fsPath || uri.fsPath.startsWith(f.uri.fsPath + '/'));
  };

  // Only a workspace window has folder settings apart from its own; in a
  // folder window the folder's file is the workspace's.
  const levels = (name, resource) => {
    const folder = resource && vscode.workspace.workspaceFile ? folderOf(resource) : undefined;
    const ignored = !vscode.workspace.isTrusted && restricted.has(name);
    return {
      globalValue: window.user[name],
      workspaceValue: ignored ? undefined : window.settings[name],
      workspaceFolderValue: ignored || !folder ? undefined : (window.folderSettings[folder.uri.fsPath] || {})[name],
    };
  };

  const announce = (name) => {
    for (const listener of listeners.configuration)
      listener({ affectsConfiguration: (prefix) => name === prefix || name.startsWith(prefix + '.') });
  };

  const store = (level, name, value) => {
    if (value === undefined) delete level[name];
    else level[name] = value;
    announce(name);
  };
  // As the editor does, a removal from a file that is not there creates none.
  const saveFile = (file, contents) => {
    if (!settingsOnDisk || (Object.keys(contents).length === 0 && !settingsOnDisk.existsSync(file))) return;
    settingsOnDisk.mkdirSync(file.slice(0, file.lastIndexOf('/')), { recursive: true });
    settingsOnDisk.writeFileSync(file, JSON.stringify(contents, null, 4) + '\n');
  };
  const folderFile = (folderPath) => folderPath + '/.vscode/settings.json';
  const saveWorkspace = () => {
    const { workspaceFile: file, workspaceFolders } = vscode.workspace;
    if (file) saveFile(file, { folders: workspaceFolders.map((f) => ({ path: f.uri.fsPath })), settings: window.settings });
    else saveFile(folderFile(workspaceFolders[0].uri.fsPath), window.settings);
  };

  const vscode = {
    ConfigurationTarget,
    StatusBarAlignment,
    workspace: {
      isTrusted: trusted,
      workspaceFile,
      workspaceFolders: folders.map((path, index) => ({ index, name: path.split('/').pop(), uri: { scheme: 'file', fsPath: path } })),
      getWorkspaceFolder: (uri) => folderOf(uri),
      getConfiguration(section, resource) {
        return {
          inspect(key) {
            const name = section ? section + '.' + key : key;
            return { key: name, ...levels(name, resource) };
          },
          // Objects merge member by member, the more specific level winning.
          get(key) {
            const { globalValue, workspaceValue, workspaceFolderValue } = levels(section ? section + '.' + key : key, resource);
            const values = [globalValue, workspaceValue, workspaceFolderValue].filter((v) => v !== undefined);
            if (values.length > 0 && values.every(isObject)) return Object.assign({}, ...values);
            return values.pop();
          },
          async update(key, value, target) {
            const name = section ? section + '.' + key : key;
            window.writes.push({ name, value, target, folder: resource && resource.fsPath });
            if (failWrites) throw failWrites === true ? new Error('Unable to write into workspace settings.') : failWrites;
            if (target === ConfigurationTarget.Global) store(window.user, name, value);
            else if (target === ConfigurationTarget.Workspace) {
              store(window.settings, name, value);
              saveWorkspace();
            } else {
              const path = folderOf(resource).uri.fsPath;
              window.folderSettings[path] = window.folderSettings[path] || {};
              store(window.folderSettings[path], name, value);
              saveFile(folderFile(path), window.folderSettings[path]);
            }
          },
        };
      },
      onDidChangeConfiguration(listener) {
        listeners.configuration.push(listener);
        return disposable();
      },
      onDidChangeWorkspaceFolders(listener) {
        listeners.folders.push(listener);
        return disposable();
      },
      onDidGrantWorkspaceTrust(listener) {
        listeners.trust.push(listener);
        return disposable();
      },
    },
    window: {
      activeTextEditor: undefined,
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
      showWarningMessage(message) {
        window.warnings.push(message);
      },
      showInformationMessage(message) {
        window.messages.push(message);
      },
      onDidChangeActiveTextEditor(listener) {
        listeners.activeEditor.push(listener);
        return disposable();
      },
    },
    commands: {
      registerCommand(id, callback) {
        commands.set(id, callback);
        return disposable();
      },
    },
  };

  const scopeKey = (scope) => (scope && scope.workspaceFolder ? scope.workspaceFolder.uri.fsPath : '');
  const changesOf = (scope) => {
    const name = scopeKey(scope);
    if (!mutators.has(name)) mutators.set(name, new Map());
    return mutators.get(name);
  };
  const scopedCollection = (scope) => ({
    replace(name, value) { changesOf(scope).set(name, value); },
    delete(name) { changesOf(scope).delete(name); },
    clear() {
      if (scope) changesOf(scope).clear();
      else mutators.clear();
    },
    getScoped: (inner) => scopedCollection(inner),
  });

  const context = { subscriptions: [], environmentVariableCollection: scopedCollection(undefined) };

  // A new terminal in the folder at that index.
  window.openTerminal = (index = 0) => {
    const env = { ...editorEnv };
    const folder = (vscode.workspace.workspaceFolders || [])[index];
    const configured = vscode.workspace.getConfiguration('terminal.integrated', folder && folder.uri).get('env.linux');
    for (const [name, value] of Object.entries(isObject(configured) ? configured : {})) {
      if (value === null) delete env[name];
      else env[name] = value;
    }
    for (const scope of ['', folder ? folder.uri.fsPath : undefined]) {
      for (const [name, value] of mutators.get(scope) || []) env[name] = value;
    }
    return env;
  };
  // Someone else (the app, the user) edits the workspace settings file, or a folder's own.
  window.editSettings = (name, value) => store(window.settings, name, value);
  window.editFolderSettings = (path, name, value) => {
    window.folderSettings[path] = window.folderSettings[path] || {};
    store(window.folderSettings[path], name, value);
  };
  window.changeFolders = (paths) => {
    vscode.workspace.workspaceFolders = paths.length
      ? paths.map((path, index) => ({ index, name: path.split('/').pop(), uri: { scheme: 'file', fsPath: path } }))
      : undefined;
    for (const listener of listeners.folders) listener({ added: [], removed: [] });
  };
  window.grantTrust = () => {
    vscode.workspace.isTrusted = true;
    for (const listener of listeners.trust) listener();
  };
  window.openEditorIn = (index) => {
    const folder = vscode.workspace.workspaceFolders[index];
    vscode.window.activeTextEditor = { document: { uri: { scheme: 'file', fsPath: folder.uri.fsPath + '/README.md' } } };
    for (const listener of listeners.activeEditor) listener(vscode.window.activeTextEditor);
  };
  window.run = (id) => commands.get(id)();
  window.statusItem = () => window.statusItems[0];

  return { vscode, context, window };
}

module.exports = { fakeWindow, ConfigurationTarget };
