// A stand-in for the desktop host's bridge in page tests: every call waits
// until the test answers it, so the dialog can be watched mid-flight, except
// the commands given in `answers`, which are answered at once. Unless told otherwise, it says at
// once that every value written has reached the disk.
import { HOST_BRIDGE, HOST_FLAG } from '../host';

export interface PendingCall {
  name: string;
  args: Record<string, unknown>;
  options: unknown;
  resolve(value: unknown): void;
  reject(error: unknown): void;
}

export interface FakeHost {
  calls: PendingCall[];
  /** The calls of one command, in order. */
  of(name: string): PendingCall[];
  /** Sends an event as the host would, to the listeners of its name; answers whether one heard it. */
  emit(name: string, detail: unknown): boolean;
  remove(): void;
}

type Global = Record<string, unknown>;

export function installFakeHost(flag: unknown = true, given: Record<string, unknown> = {}): FakeHost {
  const answers: Record<string, unknown> = { confirm_stored: 'stored', ...given };
  const calls: PendingCall[] = [];
  const g = globalThis as unknown as Global;
  const listeners = new Map<string, Set<(detail: unknown) => void>>();
  g[HOST_FLAG] = flag;
  g[HOST_BRIDGE] = {
    listen: (name: string, listener: (detail: unknown) => void) => {
      if (!listeners.has(name)) listeners.set(name, new Set());
      listeners.get(name)!.add(listener);
      return () => listeners.get(name)!.delete(listener);
    },
    invoke: (name: string, args: Record<string, unknown>, options: unknown) =>
      new Promise((resolve, reject) => {
        calls.push({ name, args, options, resolve, reject });
        if (Object.hasOwn(answers, name)) resolve(answers[name]);
      }),
  };
  return {
    calls,
    of: (name) => calls.filter((c) => c.name === name),
    emit(name, detail) {
      const named = [...(listeners.get(name) ?? [])];
      named.forEach((listener) => listener(detail));
      return named.length > 0;
    },
    remove() {
      delete g[HOST_FLAG];
      delete g[HOST_BRIDGE];
    },
  };
}
