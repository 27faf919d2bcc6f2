'use strict';
// Inside one editor window: applies the profile folder chosen for each of the
// window's folders to the built-in terminals, shows the account in the status
// bar and lets the user pick another one. The editor API comes in as a
// parameter so that tests can stand in for it.

const path = require('path');
const { defaultProfileText, chosenConfigDir, sameFolder, homeAbbreviated } = require('./configdir');
const { addGitExclude } = require('./gitexclude');

const variable = 'CLAUDE_CONFIG_DIR';
const section = 'quotaring';
const key = 'configDir';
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

// Only the project's values count, the folder's own before the workspace's:
// the choice belongs to the project, not to the user's settings.
function chosenFolder(vscode, folder, home) {
  const values = vscode.workspace.getConfiguration(section, folder && folder.uri).inspect(key);
  if (!values) return null;
  const value = values.workspaceFolderValue !== undefined ? values.workspaceFolderValue : values.workspaceValue;
  return chosenConfigDir(value, home);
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
    label: (sameFolder(choice.configDir, configDir) ? '$(check) ' : '') + choice.title,
    description: folderText(choice.configDir, home),
    configDir: choice.configDir,
  }));
}

// The default profile is recorded by leaving the key out. A settings file that
// the choice creates in a git repository is kept out of git, as the app does.
async function writeChoice(vscode, fs, folder, ownFolderSettings, configDir) {
  const local = folder && folder.uri.scheme === 'file';
  const settingsFile = local && path.join(folder.uri.fsPath, '.vscode', 'settings.json');
  const existed = !local || fs.existsSync(settingsFile);
  const target = ownFolderSettings ? vscode.ConfigurationTarget.WorkspaceFolder : vscode.ConfigurationTarget.Workspace;
  await vscode.workspace
    .getConfiguration(section, ownFolderSettings ? folder.uri : undefined)
    .update(key, configDir === null ? undefined : configDir, target);
  if (!existed && fs.existsSync(settingsFile)) addGitExclude(fs, folder.uri.fsPath);
}

// deps: home, env (the editor's environment), platform, fs, readAccounts()
// and watchAccounts(listener) giving a disposable.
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
  // chosen folders replace it again.
  let removing = false;
  const removeInherited = () => {
    if (removing) return;
    const config = vscode.workspace.getConfiguration(terminalSection);
    const values = config.inspect(envKey);
    const current = values ? values.globalValue : undefined;
    if (current !== undefined && !isObject(current)) return;
    removing = true;
    Promise.resolve(config.update(envKey, { ...current, [variable]: null }, vscode.ConfigurationTarget.Global))
      .catch(() => {
        // The status bar keeps showing the inherited account, which the terminals then use.
      });
  };

  const applyToTerminals = () => {
    collection.clear();
    const targets = perFolder()
      ? folders().map((folder) => ({ folder, changes: collection.getScoped({ workspaceFolder: folder }) }))
      : [{ folder: folders()[0], changes: collection }];
    let inherited = false;
    for (const { folder, changes } of targets) {
      const state = terminalState(vscode, deps, folder);
      if (state.source === 'folder') changes.replace(variable, state.configDir);
      inherited = inherited || state.inherited;
    }
    if (inherited) removeInherited();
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
      await writeChoice(vscode, deps.fs, folder, folders().length > 1, picked.configDir);
    } catch (error) {
      vscode.window.showErrorMessage("Couldn't save the account for this window: " + (error && error.message));
    }
  };

  context.subscriptions.push(
    item,
    vscode.commands.registerCommand(chooseCommand, choose),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration(section + '.' + key) || event.affectsConfiguration(terminalSection + '.' + envKey))
        refresh();
    }),
    vscode.workspace.onDidChangeWorkspaceFolders(refresh),
    vscode.workspace.onDidGrantWorkspaceTrust(refresh),
    vscode.window.onDidChangeActiveTextEditor(showStatus),
    deps.watchAccounts(showStatus),
  );
  refresh();
}

module.exports = { activate, chooseCommand };
