// Starting when the user's data is not as it should be, with the installed application on a
// private X server: a file where the log folder belongs, and a damaged stored register.
import fs from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { APP_ID, check, removeWhenIdle, equal, makeUser, options, run, story, stored, storedValues, userEnv, withApp } from './fixture.mjs';
import { waitFor } from './webdriver.mjs';
import { fillCheque, onlyRecord, registerRows, saveCheque } from './workspace.mjs';

const KEPT = 'The stored register could not be read; a copy was kept in cheque_desktop_records_backup.';
// The notice stays until dismissed, apart from the passing toasts.
const NOTICE = '[data-toasts] [role=alert][data-tone=warning]';
const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-start-'));

try {
  await story('start faults', [
    ['a file where the log folder should be: exit 101, no window, one line on standard error', async () => {
      const user = makeUser(path.join(root, 'log-file'));
      const folder = path.join(user.data, APP_ID);
      fs.mkdirSync(folder, { recursive: true });
      fs.writeFileSync(path.join(folder, 'logs'), 'not a folder\n');
      const r = run(opts.x11, ['maps', '--', opts.app], { env: userEnv(user) });
      const verdict = r.stdout.trim().split('\n').at(-1);
      equal(verdict, 'maps=0 exit=101', 'windows mapped and the exit code');
      const lines = r.stderr.split('\n').filter((l) => l !== '');
      check(lines.length === 1, `standard error has ${lines.length} lines:\n${r.stderr}`);
      equal(fs.readFileSync(path.join(folder, 'logs'), 'utf8'), 'not a folder\n', 'the file in the log folder\'s place');
    }],
    ['a damaged stored register is kept aside, the user is told once, and the page starts empty', async () => {
      const user = makeUser(path.join(root, 'damaged'));
      let damaged;
      await withApp(opts, user, 'before', async (app) => {
        const s = app.session;
        await fillCheque(s);
        await saveCheque(s);
        const text = (await storedValues(s, ['cheque_desktop_records'])).cheque_desktop_records;
        onlyRecord(JSON.parse(text));
        // A write torn off before its end.
        damaged = text.slice(0, -9);
        await s.execute('localStorage.setItem("cheque_desktop_records", arguments[0]);', damaged);
        equal(await app.quit(), 0, 'the exit code');
      });
      await withApp(opts, user, 'damaged', async (app) => {
        const s = app.session;
        await waitFor('the notice that the register could not be read', async () => {
          const [notice] = await s.findAll(NOTICE);
          return notice !== undefined && (await notice.text()).trim() === KEPT;
        });
        equal((await storedValues(s, ['cheque_desktop_records_backup'])).cheque_desktop_records_backup, damaged, 'the copy kept');
        equal(await stored(s, 'cheque_desktop_records'), [], 'the register stored after the start');
        equal(await registerRows(s), [], 'the register shown');
        equal(await app.quit(), 0, 'the exit code');
      });
      await withApp(opts, user, 'after', async (app) => {
        const s = app.session;
        // The toast would show with the first drawing; give it that long and a second more.
        await sleep(1_000);
        equal((await s.findAll(`[role=status][aria-live=polite], ${NOTICE}`)).length, 0, 'toasts and notices at the next start');
        equal((await storedValues(s, ['cheque_desktop_records_backup'])).cheque_desktop_records_backup, damaged, 'the copy at the next start');
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
  ]);
} finally {
  await removeWhenIdle(root);
}
