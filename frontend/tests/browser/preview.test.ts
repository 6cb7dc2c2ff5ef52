// The cheque preview in a real browser: a page of previews is built from fixtures/ into a
// temporary folder (never into the shipped page) and drawn by Chromium.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import type { Browser, Page } from 'playwright-core';
import { launchChromium, serveDist } from './harness';

const FIXTURES = resolve(__dirname, 'fixtures');
/** Where the screenshot of the simulated leaf is left for a person to look at. */
const SIMULATED_LEAF_SHOT = join(tmpdir(), 'vantrel-simulated-leaf.png');

let outDir: string;
let browser: Browser;
let server: Awaited<ReturnType<typeof serveDist>>;
let page: Page;

beforeAll(async () => {
  outDir = await mkdtemp(join(tmpdir(), 'vantrel-preview-'));
  await build({
    configFile: false,
    logLevel: 'warn',
    root: FIXTURES,
    publicDir: join(FIXTURES, 'public'),
    plugins: [react()],
    build: { outDir, emptyOutDir: true, rollupOptions: { input: join(FIXTURES, 'preview.html') } },
  });
  server = await serveDist(outDir);
  browser = await launchChromium();
  page = await browser.newPage({ viewport: { width: 1000, height: 1400 } });
  await page.goto(`${server.url}/preview.html`);
  await page.locator('#pictured-672 [data-testid="leaf-picture"]').waitFor();
  await page.waitForFunction(() =>
    [...document.querySelectorAll<HTMLImageElement>('#pictured-672 img, #pictured-300 img')].every(
      (img) => img.complete && img.naturalWidth > 0,
    ));
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

interface Drawn {
  name: string;
  left: number;
  top: number;
  width: number;
  height: number;
  fontSize: number;
}

/** Every drawn part of one preview, in fractions of its leaf's width, and the leaf's own size. */
function drawing(sectionId: string) {
  return page.evaluate((id) => {
    const leaf = document.querySelector(`#${id} [data-testid="preview-leaf"]`)!;
    const frame = leaf.getBoundingClientRect();
    const parts = [...leaf.querySelectorAll('[data-testid], svg text')].map((el, i) => {
      const r = el.getBoundingClientRect();
      return {
        name: `${i}:${el.getAttribute('data-testid') ?? el.tagName}`,
        left: (r.left - frame.left) / frame.width,
        top: (r.top - frame.top) / frame.width,
        width: r.width / frame.width,
        height: r.height / frame.width,
        // Only text sizes of the page count: boxes without text of their own inherit the page's
        // size, and the crossing's text is sized in its drawing's units (its box is compared).
        fontSize: !(el instanceof SVGElement) && [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent!.trim())
          ? parseFloat(getComputedStyle(el).fontSize) / frame.width
          : 0,
      };
    });
    return { width: frame.width, height: frame.height, parts };
  }, sectionId);
}

describe('the preview in Chromium', () => {
  test('a leaf 672 px wide and one 300 px wide show the same drawing at two scales', async () => {
    const large = await drawing('pictured-672');
    const small = await drawing('pictured-300');
    expect(large.width).toBeCloseTo(672, 0);
    expect(small.width).toBeCloseTo(300, 0);
    expect(large.height).toBeCloseTo(336, 0);
    expect(small.height).toBeCloseTo(150, 0);

    expect(small.parts.map((p) => p.name)).toEqual(large.parts.map((p) => p.name));
    expect(large.parts.map((p) => p.name).join(' ')).toMatch(/date-box.*crossing-mark.*payee-text.*words-text.*figures-text/);
    // Hairlines and pixel gaps do not scale; two pixels of the small leaf cover them and rounding.
    const tolerance = 2 / 300;
    large.parts.forEach((big, i) => {
      const little: Drawn = small.parts[i];
      for (const key of ['left', 'top', 'width', 'height', 'fontSize'] as const) {
        expect(Math.abs(little[key] - big[key]), `${big.name} ${key}`).toBeLessThan(tolerance);
      }
    });
  });

  test('the first and eighth date boxes stand where the template puts them', async () => {
    const boxes = await page.evaluate(() => {
      const leaf = document.querySelector('#pictured-672 [data-testid="preview-leaf"]')!.getBoundingClientRect();
      return [...document.querySelectorAll('#pictured-672 [data-testid="date-box"]')].map((el) => {
        const r = el.getBoundingClientRect();
        return { left: (r.left - leaf.left) / leaf.width, top: (r.top - leaf.top) / leaf.height, width: r.width / leaf.width };
      });
    });
    expect(boxes).toHaveLength(8);
    expect(boxes[0].left).toBeCloseTo(0.66944, 3);
    expect(boxes[0].top).toBeCloseTo(0.08333, 3);
    expect(boxes[0].width).toBeCloseTo(0.03222, 3);
    expect(boxes[7].left).toBeCloseTo(0.91056, 3);
  });

  test('the words wrap within their width and the payee stays on one line', async () => {
    const { words, payee, leaf } = await page.evaluate(() => {
      const q = (sel: string) => document.querySelector(`#pictured-672 ${sel}`)!.getBoundingClientRect();
      return { words: q('[data-testid="words-text"]'), payee: q('[data-testid="payee-text"]'), leaf: q('[data-testid="preview-leaf"]') };
    });
    expect(words.width).toBeLessThanOrEqual(leaf.width * 0.5 + 0.5);
    expect(words.height).toBeGreaterThan(leaf.width * 0.0185 * 1.35 * 1.5);
    expect(payee.height).toBeLessThan(leaf.width * 0.025 + 1);
  });

  test('a picture that cannot be loaded is tried again and then hidden', async () => {
    await expect.poll(() => page.locator('#broken img').count()).toBe(0);
    await expect(page.locator('#broken [data-testid="payee-text"]').count()).resolves.toBe(1);
    await expect(page.locator('#broken [data-testid="code-line"]').count()).resolves.toBe(0);
  });

  test('the screen fonts Arial and the monospace stack resolve to installed metric twins', async () => {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const { root } = await cdp.send('DOM.getDocument', { depth: -1 });
    const fontsOf = async (selector: string) => {
      const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
      const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
      return fonts.map((f) => f.familyName);
    };
    expect(await fontsOf('#simulated [data-testid="payee-text"]')).toEqual(['Liberation Sans']);
    expect(await fontsOf('#simulated [data-testid="figures-text"]')).toEqual(['Liberation Sans']);
    expect(await fontsOf('#simulated [data-testid="date-glyph"]')).toEqual(['Liberation Mono']);
    await cdp.detach();
  });

  test('the simulated leaf\'s code line has real glyphs for the OCR bank symbols', async () => {
    // A font without the symbols draws the same missing-glyph box for both and for an unassigned point.
    const looks = await page.evaluate(async () => {
      await document.fonts.ready;
      const family = getComputedStyle(document.querySelector('[data-testid="code-line"]')!).fontFamily;
      const ink = (ch: string) => {
        const canvas = document.createElement('canvas');
        canvas.width = 64;
        canvas.height = 64;
        const ctx = canvas.getContext('2d')!;
        ctx.font = `48px ${family}`;
        ctx.fillText(ch, 8, 52);
        return Array.from(ctx.getImageData(0, 0, 64, 64).data.filter((_, i) => i % 4 === 3)).join(',');
      };
      return { branch: ink('\u2446'), dash: ink('\u2448'), unassigned: ink('\u0378') };
    });
    expect(looks.branch).not.toBe(looks.dash);
    expect(looks.branch).not.toBe(looks.unassigned);
    expect(looks.dash).not.toBe(looks.unassigned);

    const leaf = page.locator('#simulated [data-testid="preview-leaf"]');
    await expect(leaf.getByText('Authorized Signatory').count()).resolves.toBe(1);
    await leaf.screenshot({ path: SIMULATED_LEAF_SHOT });
  });
});
