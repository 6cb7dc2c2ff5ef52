import { afterEach, describe, expect, test } from 'vitest';
import { HOST_BRIDGE, HOST_FLAG, hasHostFlag, invokeNative, isDesktopHost, onHostEvent } from './host';
import { installFakeHost } from './testing/fakeHost';

type Global = Record<string, unknown>;
const g = globalThis as unknown as Global;

afterEach(() => {
  delete g[HOST_FLAG];
  delete g[HOST_BRIDGE];
});

function throwingFlag() {
  Object.defineProperty(g, HOST_FLAG, {
    configurable: true,
    get() {
      throw new Error('no access');
    },
  });
}

describe('isDesktopHost', () => {
  test.each<[string, () => void, boolean]>([
    ['flag true', () => (g[HOST_FLAG] = true), true],
    ['flag false, bridge present: the flag is final', () => ((g[HOST_FLAG] = false), (g[HOST_BRIDGE] = { invoke() {} })), false],
    ['neither flag nor bridge', () => {}, false],
    ['bridge without flag', () => (g[HOST_BRIDGE] = { invoke() {} }), false],
    ['flag unreadable, bridge present', () => (throwingFlag(), (g[HOST_BRIDGE] = { invoke() {} })), true],
    ['flag unreadable, no bridge', throwingFlag, false],
  ])('%s', (_name, arrange, host) => {
    arrange();
    expect(isDesktopHost()).toBe(host);
  });

  test('hasHostFlag reads the flag as a truth value', () => {
    g[HOST_FLAG] = 1;
    expect(hasHostFlag()).toBe(true);
    g[HOST_FLAG] = '';
    expect(hasHostFlag()).toBe(false);
  });

  test('nothing is cached: every call looks again', () => {
    expect(isDesktopHost()).toBe(false);
    g[HOST_FLAG] = true;
    expect(isDesktopHost()).toBe(true);
    delete g[HOST_FLAG];
    expect(isDesktopHost()).toBe(false);
  });
});

describe('invokeNative', () => {
  test('passes name, arguments and options through and hands back the bridge promise', async () => {
    const host = installFakeHost();
    const answer = invokeNative('print_pdf_direct', { bytes: [1, 2] }, { opt: 1 });
    expect(host.calls).toMatchObject([{ name: 'print_pdf_direct', args: { bytes: [1, 2] }, options: { opt: 1 } }]);
    host.calls[0].resolve('done');
    await expect(answer).resolves.toBe('done');
  });

  test('sends an empty argument object when none is given, and rejects with the plain error string', async () => {
    const host = installFakeHost();
    const answer = invokeNative('get_system_printers');
    expect(host.calls[0].args).toEqual({});
    host.calls[0].reject('Command get_system_printers not found');
    await expect(answer).rejects.toBe('Command get_system_printers not found');
  });

  test('without a bridge the promise rejects with an Error', async () => {
    await expect(invokeNative('get_system_printers')).rejects.toBeInstanceOf(Error);
  });
});

describe('onHostEvent', () => {
  test('hears the events of its name until it stops', () => {
    const host = installFakeHost();
    const heard: unknown[] = [];
    const stop = onHostEvent('print_dialog_closed', (detail) => heard.push(detail));
    host.emit('other_event', 1);
    host.emit('print_dialog_closed', { dialog: 'a' });
    stop();
    expect(host.emit('print_dialog_closed', { dialog: 'b' })).toBe(false);
    expect(heard).toEqual([{ dialog: 'a' }]);
  });

  test.each<[string, () => void]>([
    ['no bridge', () => {}],
    ['a bridge without events', () => (g[HOST_BRIDGE] = { invoke() {} })],
  ])('with %s it listens to nothing and stops without fault', (_name, arrange) => {
    arrange();
    const stop = onHostEvent('print_dialog_closed', () => {});
    expect(stop).not.toThrow();
  });
});
