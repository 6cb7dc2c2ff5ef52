// The register's file itself in a state the web view cannot use, with the installed application on
// a private X server: a read-only file, a read-only folder, a file no one may read, a damaged file.
// Each start says so in a dialog before any page is shown and changes nothing of the register; a
// damaged file is replaced by its good copy only once the user agrees.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { APP_ID, check, equal, makeUser, options, removeWhenIdle, run, story, toast, userEnv, withApp } from './fixture.mjs';
import { CHEQUE, fillCheque, registerRows, saveCheque } from './workspace.mjs';

const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-register-file-'));
const user = makeUser(root);
const folder = path.join(user.data, APP_ID);
const store = path.join(folder, 'localstorage');
const file = path.join(store, 'vantrel_localhost_0.localstorage');

/** A file's size and SHA-256. */
const digest = (file) => `${fs.statSync(file).size} ${crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex')}`;

/** The register's files as they lie on the disk (the -shm index aside, which any reader may mark). */
function registerFiles() {
  return Object.fromEntries(fs.readdirSync(store).filter((n) => !n.endsWith('-shm'))
    .map((n) => [n, digest(path.join(store, n))]));
}

/** A start with its dialog answered once shown: the windows it mapped, its exit code, its output. */
function start(answer, wrap = []) {
  const command = [...wrap, opts.x11, 'maps', '--', opts.app];
  const r = run(command[0], command.slice(1), { env: { ...userEnv(user), VANTREL_TEST_START_ANSWER: answer } });
  return { verdict: r.stdout.trim().split('\n').at(-1), out: r.stdout + r.stderr };
}

function readOnlyMount(target) {
  const bound = run('mount', ['--bind', target, target]);
  check(bound.status === 0, `bind-mounting ${target} (needs root): ${bound.stderr}`);
  const ro = run('mount', ['-o', 'remount,ro,bind', target]);
  check(ro.status === 0, `remounting ${target} read-only: ${ro.stderr}`);
  return () => run('umount', [target]);
}

// Root passes every mode check: in a user namespace of its own, unmapped, it is held to the file's
// owner bits like any user.
const asAUser = ['unshare', '--user'];

const FAULTS = [
  {
    name: 'a read-only register file',
    make: () => readOnlyMount(file),
    says: `The register's file ${file} cannot be read and written (Read-only file system).`,
  },
  {
    name: 'a read-only storage folder',
    make: () => readOnlyMount(store),
    says: `The folder ${store} cannot be written (Read-only file system), so nothing would be stored.`,
  },
  {
    name: 'a register file no one may read (mode 000)',
    make: () => {
      fs.chmodSync(file, 0o000);
      return () => fs.chmodSync(file, 0o600);
    },
    wrap: asAUser,
    says: `The register's file ${file} cannot be read and written (Permission denied).`,
  },
  {
    name: 'a damaged register file, the good copy declined',
    make: () => {
      const saved = fs.readFileSync(file);
      const fd = fs.openSync(file, 'r+');
      fs.writeSync(fd, Buffer.alloc(16, 0x5a), 0, 16, 0);
      fs.closeSync(fd);
      return () => fs.writeFileSync(file, saved);
    },
    says: `The register's file ${file} is damaged (file is not a database). A good copy taken `,
    after: 'the good copy was not brought back: the start ends, the register\'s file as it was',
  },
];

try {
  await story('register file', [
    ['a cheque is saved, and said saved once the host has seen it on disk', async () => {
      await withApp(opts, user, 'first', async (app) => {
        const s = app.session;
        await fillCheque(s);
        await saveCheque(s);
        await toast(s, `Cheque for "${CHEQUE.payee}" saved to Register!`);
        equal(await app.quit(), 0, 'the exit code');
      });
      // The -wal file folded in: a damaged header is then not masked by the pages the -wal file holds.
      run('sqlite3', [file, 'PRAGMA wal_checkpoint(TRUNCATE);']);
      check(fs.readdirSync(path.join(folder, 'register-copies')).some((n) => n.endsWith('.sqlite3')), 'no good copy taken');
    }],
    ...FAULTS.map((fault) => [`${fault.name}: told at start, nothing of the register changed`, async () => {
      const undo = fault.make();
      const before = registerFiles();
      let r;
      try {
        r = start('no', fault.wrap);
        equal(registerFiles(), before, 'the register\'s files');
      } finally {
        undo();
      }
      equal(r.verdict, 'maps=1 exit=0', 'windows mapped (the dialog alone) and the exit code');
      check(r.out.includes(fault.says), `the output does not say "${fault.says}":\n${r.out}`);
      if (fault.after) check(r.out.includes(fault.after), `the output does not say "${fault.after}":\n${r.out}`);
      check(!r.out.includes('test eval'), 'no page');
    }]),
    ['a damaged register file, the good copy brought back: every cheque is there', async () => {
      const fd = fs.openSync(file, 'r+');
      fs.writeSync(fd, Buffer.alloc(16, 0x5a), 0, 16, 0);
      fs.closeSync(fd);
      const damaged = fs.readFileSync(file);
      user.env = { VANTREL_TEST_START_ANSWER: 'yes' };
      await withApp(opts, user, 'brought-back', async (app) => {
        check(app.log().includes('brought back the good copy of the register taken '), `not brought back:\n${app.log()}`);
        const rows = await registerRows(app.session);
        equal(rows.length, 1, 'the register after the good copy was brought back');
        check(rows[0].text.includes(CHEQUE.payee), `the row: ${rows[0].text}`);
        equal(await app.quit(), 0, 'the exit code');
      });
      const kept = fs.readdirSync(store).filter((n) => n.includes('.found-') && !/-(wal|shm|journal)$/.test(n));
      equal(kept.length, 1, 'the damaged file kept beside the copy');
      check(fs.readFileSync(path.join(store, kept[0])).equals(damaged), 'the damaged file kept as it was found');
    }],
  ]);
} finally {
  await removeWhenIdle(root);
}
