// Earlier builds of the page may have left a service worker or caches behind;
// they would serve stale files, so each start clears them. Neither step may
// hold up or stop the start.
type CleanupHost = {
  navigator?: { serviceWorker?: { getRegistrations?: () => Promise<readonly { unregister: () => Promise<unknown> }[]> } };
  caches?: { keys?: () => Promise<string[]>; delete?: (name: string) => Promise<unknown> };
};

const ignore = () => undefined;

export function clearOldServiceWorkersAndCaches(host: CleanupHost = globalThis as CleanupHost): void {
  try {
    const workers = host.navigator?.serviceWorker;
    if (workers && typeof workers.getRegistrations === 'function') {
      workers
        .getRegistrations()
        .then((registrations) => {
          for (const registration of registrations) Promise.resolve().then(() => registration.unregister()).catch(ignore);
        })
        .catch(ignore);
    }
  } catch {
    // a facility that throws on access counts as missing
  }
  try {
    const store = host.caches;
    if (store && typeof store.keys === 'function') {
      store
        .keys()
        .then((names) => {
          for (const name of names) Promise.resolve().then(() => store.delete?.(name)).catch(ignore);
        })
        .catch(ignore);
    }
  } catch {
    // as above
  }
}

type IdleHost = {
  requestAnimationFrame: (callback: () => void) => unknown;
  requestIdleCallback?: (callback: () => void) => unknown;
  setTimeout: (callback: () => void, ms: number) => unknown;
};

/**
 * The next idle period where the web view offers them, else the first task after the next frame:
 * work queued task after task would otherwise hold off the frames themselves.
 */
export function nextIdle(host: IdleHost = globalThis as unknown as IdleHost): Promise<void> {
  return new Promise((resolve) =>
    host.requestIdleCallback
      ? host.requestIdleCallback(resolve)
      : host.requestAnimationFrame(() => host.setTimeout(resolve, 0)),
  );
}

// The start goes on for a while after its first frame (the leaf picture, the web view's layers);
// work meant for spare time waits this long more, so it never delays what the user sees first.
export const SETTLE_MS = 1000;

/**
 * Runs `task` once the page has drawn its first frame and is idle: two animation frames (the
 * first drawing is on screen), SETTLE_MS more, then the next idle period. A failure only loses
 * the head start, so it is ignored.
 */
export function whenIdleAfterFirstDrawing(task: () => Promise<unknown>, host: IdleHost = globalThis as unknown as IdleHost): void {
  host.requestAnimationFrame(() =>
    host.requestAnimationFrame(() => {
      host.setTimeout(() => {
        nextIdle(host).then(task).catch(ignore);
      }, SETTLE_MS);
    }),
  );
}
