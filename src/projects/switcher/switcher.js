'use strict';
// Inside one editor window: applies the profile folder chosen for the window's
// project to its built-in terminal, shows the account in the status bar and
// lets the user pick another one. The editor API comes in as a parameter so
// that tests can stand in for it.

const { defaultProfileText, chosenConfigDir, sameFolder, homeAbbreviated } = require('./configdir');

const variable = 'CLAUDE_CONFIG_DIR';
const section = 'quotaring';
const key = 'configDir';
const chooseCommand = 'quotaring.chooseAccount';

// Only the workspace's own value counts: the choice belongs to the project.
function windowConfigDir(vscode, home) {
  const values = vscode.workspace.getConfiguration(section).inspect(key);
  return chosenConfigDir(values ? values.workspaceValue : undefined, home);
}

// Terminals opened from now on get the folder; on the default profile the
// variable is left as the editor has it.
function applyToTerminal(collection, configDir) {
  if (configDir === null) collection.delete(variable);
  else collection.replace(variable, configDir);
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
  if (account) return '$(account) ' + accountTitle(account);
  return '$(account) ' + (configDir === null ? 'Default' : homeAbbreviated(configDir, home));
}

// The summary's accounts in order, then the default profile when no account
// uses it; the window's current choice carries a check mark.
function pickItems(accounts, configDir, home) {
  const choices = accounts.map((a) => ({ title: accountTitle(a), configDir: a.configDir }));
  if (!accounts.some((a) => a.configDir === null)) choices.push({ title: 'Default', configDir: null });
  return choices.map((choice) => ({
    label: (sameFolder(choice.configDir, configDir) ? '$(check) ' : '') + choice.title,
    description: folderText(choice.configDir, home),
    configDir: choice.configDir,
  }));
}

// The default profile is recorded by leaving the key out.
function writeChoice(vscode, configDir) {
  return vscode.workspace
    .getConfiguration(section)
    .update(key, configDir === null ? undefined : configDir, vscode.ConfigurationTarget.Workspace);
}

function activate(vscode, context, { home, readAccounts }) {
  const item = vscode.window.createStatusBarItem(vscode.StatusBarAlignment.Right, 100);
  item.command = chooseCommand;

  const refresh = () => {
    const configDir = windowConfigDir(vscode, home);
    applyToTerminal(context.environmentVariableCollection, configDir);
    item.text = statusText(readAccounts(), configDir, home);
    item.tooltip = 'Claude Code profile: ' + folderText(configDir, home);
    // Without a folder there are no workspace settings to read or write.
    if (vscode.workspace.workspaceFolders && vscode.workspace.workspaceFolders.length > 0) item.show();
    else item.hide();
  };

  const choose = async () => {
    const items = pickItems(readAccounts(), windowConfigDir(vscode, home), home);
    const picked = await vscode.window.showQuickPick(items, { placeHolder: 'Claude account for this window' });
    if (!picked) return;
    try {
      await writeChoice(vscode, picked.configDir);
    } catch (error) {
      vscode.window.showErrorMessage("Couldn't save the account for this window: " + (error && error.message));
    }
  };

  context.subscriptions.push(
    item,
    vscode.commands.registerCommand(chooseCommand, choose),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration(section + '.' + key)) refresh();
    }),
    vscode.workspace.onDidChangeWorkspaceFolders(refresh),
  );
  refresh();
}

module.exports = { activate, chooseCommand };
