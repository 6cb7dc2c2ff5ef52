import { afterEach, describe, expect, test, vi } from 'vitest';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { DEFAULT_SYSTEM_PRINTER, loadPrinters, SAMPLE_PRINTERS } from './printers';
import { installFakeHost, type FakeHost } from './testing/fakeHost';

let host: FakeHost | undefined;
afterEach(() => host?.remove());

const SAMPLE = [...SAMPLE_PRINTERS];

// Waits on the fake host's calls; the limit only ends a wait that would never end.
const WAIT = { timeout: 120_000 };

describe('loadPrinters', () => {
  // host, native answer (a rejection as { reject }), held selection -> list, selection, stored.
  test.each<[string, boolean, unknown, string, string[], string, boolean]>([
    ['listed printer stays', true, ['HP', 'Canon'], 'Canon', ['HP', 'Canon'], 'Canon', true],
    ['unlisted printer gives way to the first', true, ['HP', 'Canon'], 'Epson', ['HP', 'Canon'], 'HP', true],
    ['the comparison is exact', true, ['HP LaserJet'], 'hp laserjet', ['HP LaserJet'], 'HP LaserJet', true],
    ['nothing held takes the first', true, ['HP', 'Canon'], '', ['HP', 'Canon'], 'HP', true],
    ['an empty list gives the samples', true, [], '', SAMPLE, 'Default System Printer', false],
    ['an empty list keeps a held name', true, [], 'Office', SAMPLE, 'Office', false],
    ['an answer that is no list', true, 'HP', '', SAMPLE, 'Default System Printer', false],
    ['a rejected query', true, { reject: 'PowerShell failed' }, 'Canon', SAMPLE, 'Canon', false],
    ['outside the host', false, undefined, '', SAMPLE, 'Default System Printer', false],
    ['outside the host, a held name', false, undefined, 'Pantum P2500 Series', SAMPLE, 'Pantum P2500 Series', false],
  ])('%s', async (_name, inHost, answer, held, printers, selectedPrinter, store) => {
    if (inHost) host = installFakeHost();
    const log = { error: vi.fn() };
    const result = loadPrinters(() => held, log);
    if (inHost) {
      await vi.waitFor(() => expect(host!.calls).toHaveLength(1), WAIT);
      expect(host!.calls[0]).toMatchObject({ name: 'get_system_printers', args: {} });
      const reply = answer as { reject?: unknown };
      if (reply && typeof reply === 'object' && 'reject' in reply) host!.calls[0].reject(reply.reject);
      else host!.calls[0].resolve(answer);
    }
    await expect(result).resolves.toEqual({ printers, selectedPrinter, store });
    if (answer && typeof answer === 'object' && 'reject' in answer) {
      expect(log.error).toHaveBeenCalledWith('Could not load native printers:', 'PowerShell failed');
    } else {
      expect(log.error).not.toHaveBeenCalled();
    }
  });

  test('the selection is read when the answer arrives, not when the query starts', async () => {
    host = installFakeHost();
    let held = 'HP';
    const result = loadPrinters(() => held);
    await vi.waitFor(() => expect(host!.calls).toHaveLength(1), WAIT);
    held = 'Canon';
    host.calls[0].resolve(['HP', 'Canon']);
    await expect(result).resolves.toMatchObject({ selectedPrinter: 'Canon' });
  });
});

test('the sample default printer carries the very name the native side takes for the default printer', () => {
  const header = readFileSync(resolve(__dirname, '../../../src/printing/print_files.h'), 'utf8');
  const native = /kDefaultSystemPrinter = "([^"]*)";/.exec(header);
  expect(native?.[1]).toBe(DEFAULT_SYSTEM_PRINTER);
  expect(SAMPLE_PRINTERS[0]).toBe(DEFAULT_SYSTEM_PRINTER);
});
