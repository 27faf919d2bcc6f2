'use strict';
// Inside one editor window: applies the profile folder chosen for each of the
// window's folders to the built-in terminals, shows the account in the status
// bar and lets the user pick another one. The editor API comes in as a
// parameter so that tests can stand in for it.

const path = require('path');
const {
  defaultProfileText, choiceKeys, configDirKeys, chosenConfigDir, settingsConfigDir, sameFolder, homeAbbreviated,
} = require('./configdir');
const { addGitExclude } = require('./gitexclude');
const { addNullMember } = require('./settingstext');

const variable = 'CLAUDE_CONFIG_DIR';
const chooseCommand = 'quotaring.chooseAccount';
const terminalSection = 'terminal.integrated';

// The terminal environment setting of this system, under "terminal.integrated".
function terminalEnvKey(platform) {
  if (platform === 'darwin') return 'env.osx';
  if (platform === 'win32') return 'env.windows';
  return 'env.linux';
}

function isObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// The settings that may name a profile folder, as one level of the window's
// settings holds them: "workspaceFolderValue" (the folder's own file) or
// "workspaceValue" (the window's workspace file or, in a folder window, the
// folder's own file).
function projectSettings(vscode, folder, level) {
  const config = vscode.workspace.getConfiguration(undefined, folder && folder.uri);
  const settings = {};
  for (const name of configDirKeys) {
    const values = config.inspect(name);
    if (values && values[level] !== undefined) settings[name] = values[level];
  }
  return settings;
}

// Only the project's values count, the folder's own before the workspace's:
// the choice belongs to the project, not to the user's settings. It is read by
// the app's rule, so the app and the window agree on the account.
function chosenFolder(vscode, folder, home) {
  const own = projectSettings(vscode, folder, 'workspaceFolderValue');
  return settingsConfigDir(Object.keys(own).length > 0 ? own : projectSettings(vscode, folder, 'workspaceValue'), home);
}

// What a terminal gets when the switcher changes nothing: the terminal
// environment setting when it names the variable, else the editor's own
// environment, which the editor was started with.
function editorConfigDir(vscode, env, platform, home) {
  const configured = vscode.workspace.getConfiguration(terminalSection).get(terminalEnvKey(platform));
  if (isObject(configured) && Object.prototype.hasOwnProperty.call(configured, variable))
    return { configDir: chosenConfigDir(configured[variable], home), inherited: false };
  const configDir = chosenConfigDir(env[variable], home);
  return { configDir, inherited: configDir !== null };
}

// The profile folder a folder's terminals use, and where it comes from:
// "folder" (its choice), "default" or "editor" (set outside the project).
// An untrusted folder's own choice is not applied.
function terminalState(vscode, deps, folder) {
  const chosen = vscode.workspace.isTrusted === false ? null : chosenFolder(vscode, folder, deps.home);
  if (chosen !== null) return { configDir: chosen, source: 'folder', inherited: false };
  const editor = editorConfigDir(vscode, deps.env, deps.platform, deps.home);
  return { ...editor, source: editor.configDir === null ? 'default' : 'editor' };
}

function accountTitle(account) {
  return [account.badge, account.name].filter((part) => part !== '').join(' ');
}

function folderText(configDir, home) {
  return configDir === null ? defaultProfileText : homeAbbreviated(configDir, home);
}

// The window's account by its profile folder; without one in the summary,
// "Default" or the folder itself.
function statusText(accounts, configDir, home) {
  const account = accounts.find((a) => sameFolder(a.configDir, configDir));
  if (account) return accountTitle(account);
  return configDir === null ? 'Default' : homeAbbreviated(configDir, home);
}

function tooltipText(state, trusted, folderName, home) {
  const lines = [(folderName ? folderName + ': ' : '') + 'Claude Code profile: ' + folderText(state.configDir, home)];
  if (state.source === 'editor') lines.push("Terminals get it from the editor's environment, not from this folder's settings.");
  if (!trusted) lines.push("This folder's own account applies once you trust the folder.");
  return lines.join('\n');
}

// The summary's accounts in order, then the default profile when no account
// uses it; the account the terminals use carries a check mark.
function pickItems(accounts, configDir, home) {
  const choices = accounts.map((a) => ({ title: accountTitle(a), configDir: a.configDir }));
  if (!accounts.some((a) => a.configDir === null)) choices.push({ title: 'Default', configDir: null });
  return choices.map((choice) => ({
    title: choice.title,
    label: (sameFolder(choice.configDir, configDir) ? '$(check) ' : '') + choice.title,
    description: folderText(choice.configDir, home),
    configDir: choice.configDir,
  }));
}

// The choice goes where the app reads it, the folder's own settings file: in
// a workspace window (one folder or more) its folder settings, in a folder
// window the window's. The default profile is recorded by leaving the key out,
// or as empty text when another of the folder's settings would name a folder;
// the product's older keys go, as the app removes them. A settings file that
// the choice creates in a git repository is kept out of git, as the app does.
async function writeChoice(vscode, fs, folder, configDir, home) {
  const local = folder.uri.scheme === 'file';
  const settingsFile = local && path.join(folder.uri.fsPath, '.vscode', 'settings.json');
  const existed = !local || fs.existsSync(settingsFile);
  const inWorkspace = vscode.workspace.workspaceFile !== undefined;
  const target = inWorkspace ? vscode.ConfigurationTarget.WorkspaceFolder : vscode.ConfigurationTarget.Workspace;
  const current = projectSettings(vscode, folder, inWorkspace ? 'workspaceFolderValue' : 'workspaceValue');
  const others = Object.fromEntries(Object.entries(current).filter(([name]) => !choiceKeys.includes(name)));
  const value = configDir !== null ? configDir : settingsConfigDir(others, home) === null ? undefined : '';
  const config = vscode.workspace.getConfiguration(undefined, folder.uri);
  await config.update(choiceKeys[0], value, target);
  for (const name of choiceKeys.slice(1)) {
    if (current[name] !== undefined) await config.update(name, undefined, target);
  }
  if (!existed && fs.existsSync(settingsFile)) addGitExclude(fs, folder.uri.fsPath);
}

// The editor's own error names the file system's code and the file's address;
// a file the user may not change is said in words.
function saveFailureText(error, folder, home) {
  const reason = String((error && (error.code || '') + ' ' + error.message) || '');
  if (/\b(EACCES|EPERM|EROFS|NoPermissions|EntryWriteLocked)\b/.test(reason)) {
    const file = folder.uri.scheme === 'file'
      ? homeAbbreviated(path.join(folder.uri.fsPath, '.vscode', 'settings.json'), home)
      : `${folder.name}/.vscode/settings.json`;
    return `Couldn't save the account: ${file} is read-only.`;
  }
  return "Couldn't save the account for this window: " + (error && error.message);
}

// deps: home, env (the editor's environment), platform, fs, userSettingsFile
// (the user's settings file, if it is known), readAccounts() and
// watchAccounts(listener) giving a disposable.
function activate(vscode, context, deps) {
  const { home } = deps;
  const collection = context.environmentVariableCollection;
  const envKey = terminalEnvKey(deps.platform);
  const item = vscode.window.createStatusBarItem(vscode.StatusBarAlignment.Right, 100);
  item.name = 'Claude Account';
  item.command = chooseCommand;

  const folders = () => vscode.workspace.workspaceFolders || [];
  // Each folder of a multi-root window keeps its own account where the editor
  // has per-folder terminal environments.
  const perFolder = () => folders().length > 1 && typeof collection.getScoped === 'function';
  // The folder the status bar speaks for: the active editor's, else the first.
  const shownFolder = () => {
    const editor = vscode.window.activeTextEditor;
    const own = editor && vscode.workspace.getWorkspaceFolder(editor.document.uri);
    return own || folders()[0];
  };

  // The editor's environment is passed on to every terminal, and removing the
  // variable from the extension's collection only drops the extension's own
  // change; so the user's terminal environment setting removes it once, and
  // chosen folders replace it again. A setting the user already has is changed
  // in the file's own text, which keeps their comments; where that cannot be
  // done, the user is told rather than their setting rewritten.
  let removing = false;
  const removeInherited = (configDir) => {
    if (removing) return;
    const config = vscode.workspace.getConfiguration(terminalSection);
    const values = config.inspect(envKey);
    const current = values ? values.globalValue : undefined;
    if (current !== undefined && !isObject(current)) return;
    removing = true;
    if (current === undefined) {
      Promise.resolve(config.update(envKey, { [variable]: null }, vscode.ConfigurationTarget.Global)).catch(() => {
        // The status bar keeps showing the inherited account, which the terminals then use.
      });
      return;
    }
    const setting = terminalSection + '.' + envKey;
    if (deps.userSettingsFile && addNullMember(deps.fs, deps.userSettingsFile, setting, variable, current)) return;
    vscode.window.showWarningMessage(`Terminals still get ${variable} (${homeAbbreviated(configDir, home)}) from the `
      + `editor's environment: your user settings couldn't be changed without rewriting "${setting}". `
      + `Add "${variable}": null to it there to give terminals each folder's account.`);
  };

  const applyToTerminals = () => {
    collection.clear();
    const targets = perFolder()
      ? folders().map((folder) => ({ folder, changes: collection.getScoped({ workspaceFolder: folder }) }))
      : [{ folder: folders()[0], changes: collection }];
    let inherited = null;
    for (const { folder, changes } of targets) {
      const state = terminalState(vscode, deps, folder);
      if (state.source === 'folder') changes.replace(variable, state.configDir);
      if (state.inherited) inherited = state.configDir;
    }
    if (inherited !== null) removeInherited(inherited);
  };

  const showStatus = () => {
    const folder = shownFolder();
    // Without a folder there are no workspace settings to read or write.
    if (!folder) {
      item.hide();
      return;
    }
    const state = terminalState(vscode, deps, folder);
    const trusted = vscode.workspace.isTrusted !== false;
    const title = statusText(deps.readAccounts(), state.configDir, home);
    item.text = (trusted ? '$(account) ' : '$(workspace-untrusted) ') + title;
    item.tooltip = tooltipText(state, trusted, folders().length > 1 ? folder.name : '', home);
    item.accessibilityInformation = { label: 'Claude account: ' + title };
    item.show();
  };

  const refresh = () => {
    applyToTerminals();
    showStatus();
  };

  const choose = async () => {
    const folder = shownFolder();
    if (!folder) {
      vscode.window.showInformationMessage('Open a folder to choose its Claude account.');
      return;
    }
    const state = terminalState(vscode, deps, folder);
    const items = pickItems(deps.readAccounts(), state.configDir, home);
    const placeHolder = folders().length > 1 ? 'Claude account for ' + folder.name : 'Claude account for this window';
    const picked = await vscode.window.showQuickPick(items, { placeHolder });
    if (!picked) return;
    try {
      await writeChoice(vscode, deps.fs, folder, picked.configDir, home);
    } catch (error) {
      vscode.window.showErrorMessage(saveFailureText(error, folder, home));
      return;
    }
    // Restricted Mode keeps the folder's settings from the terminals.
    if (vscode.workspace.isTrusted === false)
      vscode.window.showInformationMessage(`${picked.title} is saved for ${folder.name}. It applies once you trust the folder.`);
  };

  context.subscriptions.push(
    item,
    vscode.commands.registerCommand(chooseCommand, choose),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if ([...configDirKeys, terminalSection + '.' + envKey].some((name) => event.affectsConfiguration(name))) refresh();
    }),
    vscode.workspace.onDidChangeWorkspaceFolders(refresh),
    vscode.workspace.onDidGrantWorkspaceTrust(refresh),
    vscode.window.onDidChangeActiveTextEditor(showStatus),
    deps.watchAccounts(showStatus),
  );
  refresh();
}

module.exports = { activate, chooseCommand };
