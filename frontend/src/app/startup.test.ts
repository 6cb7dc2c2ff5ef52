import { describe, expect, it, vi } from 'vitest';
import { SETTLE_MS, clearOldServiceWorkersAndCaches, whenIdleAfterFirstDrawing } from './startup';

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

describe('work left for after the first drawing', () => {
  // A host whose frames and idle periods come only when the test lets them.
  function host(withIdle: boolean) {
    const queue: Array<[string, () => void]> = [];
    return {
      queue,
      requestAnimationFrame: (cb: () => void) => queue.push(['frame', cb]),
      setTimeout: (cb: () => void, ms: number) => queue.push([ms === SETTLE_MS ? 'settle' : 'task', cb]),
      ...(withIdle ? { requestIdleCallback: (cb: () => void) => queue.push(['idle', cb]) } : {}),
    };
  }

  it.each([
    ['an idle period', true, ['frame', 'frame', 'settle', 'idle']],
    ['the first task after a third frame, without idle periods', false, ['frame', 'frame', 'settle', 'frame', 'task']],
  ])('waits two frames, a while to settle, then %s, and then runs the task once', async (_, withIdle, steps) => {
    const h = host(withIdle as boolean);
    const task = vi.fn().mockResolvedValue(undefined);
    whenIdleAfterFirstDrawing(task, h);
    const seen: string[] = [];
    while (h.queue.length > 0) {
      expect(task).not.toHaveBeenCalled();
      const [kind, cb] = h.queue.shift()!;
      seen.push(kind);
      cb();
    }
    await settle();
    expect(seen).toEqual(steps);
    expect(task).toHaveBeenCalledTimes(1);
  });

  it('lets a failing task go without an unhandled rejection', async () => {
    const h = host(true);
    const unhandled = vi.fn();
    process.on('unhandledRejection', unhandled);
    whenIdleAfterFirstDrawing(() => Promise.reject(new Error('no fonts')), h);
    while (h.queue.length > 0) h.queue.shift()![1]();
    await settle();
    process.off('unhandledRejection', unhandled);
    expect(unhandled).not.toHaveBeenCalled();
  });
});
