// Under an open dialog the desktop window leaves the workspace beneath the dialog's panel out of
// the drawing. Nothing of that may show in WebKitGTK either: the window's picture with the
// workspace clipped is the picture with the whole workspace drawn, under each dialog.
import fs from 'node:fs';
import path from 'node:path';
import { check, equal, makeUser, options, removeWhenIdle, run, seedStorage, story, TITLE, withApp } from './fixture.mjs';
import { waitFor } from './webdriver.mjs';

const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-frame-'));
const user = makeUser(root);

const DIALOGS = [
  'Open Cheque Register & View Saved Cheques',
  'Open Cheque Calendar View',
  'Cheque Book Templates & Custom Sizes',
];

// A due cheque (the banner shows) and a printed one, so the calendar holds badges.
function records() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, '0');
  const today = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  const record = (id, status) => ({
    id, chequeNumber: '100001', bankId: 'sri-lanka-cts-standard', bankName: 'Bank of Ceylon', chequeType: 'account_payee',
    date: today, payee: `Payee ${id}`, amount: 1500, amountInWords: '', status, createdAt: '2026-01-01T00:00:00.000Z',
  });
  return JSON.stringify([record('rec-1', 'saved'), record('rec-2', 'printed')]);
}

/** What the screen shows of the window: width, height and RGB bytes. */
function grab(file) {
  const done = run(opts.x11, ['grab', TITLE, file]);
  if (done.status !== 0) throw new Error(`x11_tool grab: ${done.stderr}`);
  const data = fs.readFileSync(file);
  const [, width, height] = /^P6\n(\d+) (\d+)\n255\n/.exec(data.toString('latin1', 0, 32));
  const header = `P6\n${width} ${height}\n255\n`.length;
  return { width: Number(width), height: Number(height), rgb: data.subarray(header) };
}

// A square in the window's corner, above everything, whose colour tells which drawing the
// screen shows: the square and the change beside it are painted in one update.
const MARK = 8;
const markAs = (colour) => `let m = document.getElementById('screen-mark');
  if (!m) { m = document.createElement('div'); m.id = 'screen-mark'; document.body.append(m); }
  m.style.cssText = 'position:fixed;left:0;top:0;width:${MARK}px;height:${MARK}px;z-index:1000;background:${colour}';`;

/** Grabs the window until its corner shows `rgb` (the drawing after the change marked so). */
async function grabMarked(file, [r, g, b]) {
  return waitFor(`the screen to show the mark ${r},${g},${b}`, async () => {
    const picture = grab(file);
    const [pr, pg, pb] = picture.rgb;
    return pr === r && pg === g && pb === b ? picture : null;
  });
}

/** The largest difference of one colour channel between two pictures, the mark left out. */
function largestDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 255;
  let largest = 0;
  for (let y = 0; y < a.height; y++) {
    for (let x = y < MARK ? MARK : 0; x < a.width; x++) {
      for (let c = 0; c < 3; c++) {
        const i = (y * a.width + x) * 3 + c;
        largest = Math.max(largest, Math.abs(a.rgb[i] - b.rgb[i]));
      }
    }
  }
  return largest;
}

try {
  await story('dialog frame', [
    // The page reads the register as it starts, and is never loaded anew: a start before stores it.
    ['a register to show', () => withApp(opts, user, 'seed', async (app) => {
      await seedStorage(app.session, { cheque_desktop_records: records() });
      equal(await app.quit(), 0, 'the exit code');
    })],
    ['under each dialog the window shows the same picture with the workspace beneath the panel left out', () => withApp(opts, user, 'frame', async (app) => {
      const s = app.session;
      await s.find('[data-workspace] header');
      // Pulses and spinners stand still, so two pictures differ only by what the clip leaves out.
      await s.execute(`const st = document.createElement('style');
        st.textContent = '*, *::before, *::after { animation: none !important; transition: none !important }';
        document.head.append(st);`);
      for (const opener of DIALOGS) {
        await (await s.find(`button[title="${opener}"]`)).click();
        await waitFor(`the clip under "${opener}"`, async () => s.execute(
          `return document.querySelector('[data-workspace]').style.clipPath.startsWith('polygon');`));
        // The dialog's pictures drawn before the first grab, so only the clip differs.
        await s.execute('return Promise.all([...document.images].map((img) => img.decode().catch(() => null))).then(() => true);');
        await s.execute(markAs('rgb(255, 0, 0)'));
        const clipped = await grabMarked(path.join(root, 'clipped.ppm'), [255, 0, 0]);
        await s.execute(`${markAs('rgb(0, 0, 255)')}
          const st = document.createElement('style'); st.id = 'no-clip';
          st.textContent = '[data-workspace] { clip-path: none !important }'; document.head.append(st);`);
        const whole = await grabMarked(path.join(root, 'whole.ppm'), [0, 0, 255]);
        await s.execute(`document.getElementById('no-clip').remove();`);
        const largest = largestDifference(clipped, whole);
        // Text edges may be smoothed apart by a few levels; a missing text or leaf differs by 40 and more.
        check(largest <= 16, `under "${opener}" the pictures differ by ${largest} levels`);
        process.stdout.write(`  ${opener}: largest difference ${largest}\n`);
        await (await s.find('[data-dialog-frame=dialog] button[aria-label=Close]')).click();
        await waitFor('the dialog to close', async () => s.execute(
          `return !document.querySelector('[data-dialog-frame]') && document.querySelector('[data-workspace]').style.clipPath === '';`));
      }
    })],
  ]);
} finally {
  await removeWhenIdle(root);
}
