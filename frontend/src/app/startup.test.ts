import { describe, expect, it, vi } from 'vitest';
import { clearOldServiceWorkersAndCaches } from './startup';

const settle = () => new Promise((ok) => setTimeout(ok, 0));

describe('start-up clean-up', () => {
  it('unregisters every service worker and deletes every cache, even after one of them fails', async () => {
    const unregister = [vi.fn().mockRejectedValue(new Error('busy')), vi.fn().mockResolvedValue(true)];
    const remove = vi.fn().mockImplementation((name: string) => (name === 'a' ? Promise.reject(new Error('x')) : Promise.resolve(true)));
    clearOldServiceWorkersAndCaches({
      navigator: { serviceWorker: { getRegistrations: () => Promise.resolve(unregister.map((u) => ({ unregister: u }))) } },
      caches: { keys: () => Promise.resolve(['a', 'b']), delete: remove },
    });
    await settle();
    expect(unregister.map((u) => u.mock.calls.length)).toEqual([1, 1]);
    expect(remove.mock.calls.map(([name]) => name)).toEqual(['a', 'b']);
  });

  it.each([
    ['neither facility', {}],
    ['listing that fails', {
      navigator: { serviceWorker: { getRegistrations: () => Promise.reject(new Error('denied')) } },
      caches: { keys: () => Promise.reject(new Error('denied')) },
    }],
    ['facilities that throw when reached', Object.defineProperties({}, {
      navigator: { get: () => { throw new Error('insecure context'); } },
      caches: { get: () => { throw new Error('insecure context'); } },
    })],
  ])('with %s it returns at once and nothing escapes', async (_, host) => {
    const unhandled = vi.fn();
    process.on('unhandledRejection', unhandled);
    expect(() => clearOldServiceWorkersAndCaches(host as never)).not.toThrow();
    await settle();
    process.off('unhandledRejection', unhandled);
    expect(unhandled).not.toHaveBeenCalled();
  });
});
