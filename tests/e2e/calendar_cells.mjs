// The month grid in the desktop window's web view: at the window's smallest size and a large one,
// with the fullest month the register can give, every cell's content lies inside its cell.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, equal, makeUser, options, removeWhenIdle, seedStorage, story, withApp } from './fixture.mjs';
import { waitFor } from './webdriver.mjs';

const opts = options();
const { cellsOverflowing, worstMonthRecords } = await import(
  pathToFileURL(path.join(opts.frontend, 'tests/browser/fixtures/calendar-worst-month.mjs')).href);
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-calendar-'));
const user = makeUser(root);

const SIZES = [{ width: 1024, height: 680 }, { width: 1920, height: 1080 }];
const CHECK = `return (${cellsOverflowing.toString()})();`;

/** Sets the window's outer size and waits until the page has laid out at the new size. */
async function resize(s, { width, height }) {
  await s.cmd('POST', '/window/rect', { width, height });
  return waitFor(`the window at ${width} x ${height}`, async () => {
    const [w, h, outer] = await s.execute('return [innerWidth, innerHeight, [outerWidth, outerHeight]];');
    return w > 0 && Math.abs(outer[0] - width) <= 1 && Math.abs(outer[1] - height) <= 1 ? { inner: [w, h] } : null;
  });
}

try {
  await story('calendar cells', [
    // The page reads the register as it starts, and is never loaded anew: a start before stores it.
    ['the fullest month stored', () => withApp(opts, user, 'seed', async (app) => {
      await seedStorage(app.session, { cheque_desktop_records: JSON.stringify(worstMonthRecords()) });
      equal(await app.quit(), 0, 'the exit code');
    })],
    ['every cell of the fullest month shows its content whole, at the smallest and a large window', () => withApp(opts, user, 'calendar', async (app) => {
      const s = app.session;
      await (await s.find('button[title="Open Cheque Calendar View"]')).click();
      for (const size of SIZES) {
        const { inner } = await resize(s, size);
        for (const month of ['this', 'next']) {
          if (month === 'next') await (await s.find('button[aria-label="Next Month"]')).click();
          const badge = month === 'this' ? '1000 Printed' : '1000 Post-Dated';
          await waitFor(`the ${month} month's badges`, () => s.execute(
            `return [...document.querySelectorAll('[role=dialog] [data-testid=cell-badge]')].some((b) => b.textContent === arguments[0]);`, badge));
          const { overflowing, tallest, cellHeight } = await s.execute(CHECK);
          process.stdout.write(`  ${size.width} x ${size.height} (page ${inner.join(' x ')}), ${month} month: tallest content ${tallest.toFixed(1)} px in cells of ${cellHeight.toFixed(1)} px\n`);
          check(overflowing.length === 0, `content outside its cell:\n  ${overflowing.join('\n  ')}`);
          check(tallest <= cellHeight + 0.5, `content ${tallest} px high in a cell of ${cellHeight} px`);
        }
        await (await s.find('button[aria-label="Previous Month"]')).click();
      }
    })],
  ]);
} finally {
  await removeWhenIdle(root);
}
