// A small W3C WebDriver client over HTTP for WebKitWebDriver: sessions, elements, keys, script,
// screenshots, and bounded waits. Every request and every wait has a time limit.
import { setTimeout as sleep } from 'node:timers/promises';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const REQUEST_MS = 60_000;
// Waits end when what they wait for happens; this bound only stops a hung story, well inside
// CTest's own limit, and is no measure of how fast anything should be.
export const HANG_GUARD_MS = 180_000;

export class WebDriverError extends Error {
  constructor(method, path, status, value) {
    super(`${method} ${path}: ${status} ${value?.error ?? ''} ${value?.message ?? JSON.stringify(value)}`);
    this.code = value?.error;
  }
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'content-type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(REQUEST_MS),
  });
  const text = await response.text();
  const json = text ? JSON.parse(text) : {};
  if (!response.ok) throw new WebDriverError(method, path, response.status, json.value);
  return json.value;
}

/** Polls `probe` until it answers something truthy; fails with `what` after `ms`. */
export async function waitFor(what, probe, ms = HANG_GUARD_MS, every = 100) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error(`timed out after ${ms} ms waiting for ${what}${last ? `: ${last.message}` : ''}`);
    await sleep(every);
  }
}

/** Waits until the driver at `base` answers its status. */
export async function driverReady(base, ms = HANG_GUARD_MS) {
  await waitFor(`WebKitWebDriver at ${base}`, async () => (await request(base, 'GET', '/status')).ready !== undefined, ms);
}

/** WebDriver's codes of the keys that type no character. */
export const KEY = {
  Home: '\uE011', End: '\uE010', ArrowLeft: '\uE012', ArrowRight: '\uE014', Shift: '\uE008', Control: '\uE009',
  Backspace: '\uE003', Delete: '\uE017', Enter: '\uE007',
};

export const down = (value) => ({ type: 'keyDown', value });
export const up = (value) => ({ type: 'keyUp', value });
export const press = (value) => [down(value), up(value)];
export const chord = (modifier, value) => [down(modifier), ...press(value), up(modifier)];

export class Session {
  static async start(base, binary, args = []) {
    const value = await request(base, 'POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
    });
    return new Session(base, value.sessionId);
  }

  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  cmd(method, path, body) {
    return request(this.base, method, `/session/${this.id}${path}`, body);
  }

  async end() {
    try {
      await this.cmd('DELETE', '');
    } catch {
      // The application may already have gone with its window.
    }
  }

  execute(script, ...args) {
    return this.cmd('POST', '/execute/sync', { script, args: args.map(wrapElement) });
  }

  async findAll(css, from) {
    const path = from ? `/element/${from.id}/elements` : '/elements';
    const found = await this.cmd('POST', path, { using: 'css selector', value: css });
    return found.map((v) => new Element(this, v[ELEMENT]));
  }

  async findAllXPath(xpath) {
    const found = await this.cmd('POST', '/elements', { using: 'xpath', value: xpath });
    return found.map((v) => new Element(this, v[ELEMENT]));
  }

  /** The one displayed element matching `css`, waited for. */
  async find(css, ms) {
    return waitFor(`element ${css}`, async () => firstShown(await this.findAll(css)), ms);
  }

  /** The one displayed element of the given tag whose whole text is `text`, waited for. */
  async byText(tag, text, ms) {
    const literal = xpathLiteral(text);
    return waitFor(`${tag} "${text}"`, async () => firstShown(await this.findAllXPath(`//${tag}[normalize-space(.)=${literal}]`)), ms);
  }

  async screenshot() {
    return Buffer.from(await this.cmd('GET', '/screenshot'), 'base64');
  }

  /** Real key presses (`down`, `up`, `press`, `chord`) into the focused element, then all keys released. */
  async perform(actions) {
    await this.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await this.cmd('DELETE', '/actions');
  }

  /** Types `text` as separate key presses, one character at a time, into the focused element. */
  typeKeys(text) {
    return this.perform([...text].flatMap(press));
  }
}

export class Element {
  constructor(session, id) {
    this.session = session;
    this.id = id;
  }
  cmd(method, path, body) {
    return this.session.cmd(method, `/element/${this.id}${path}`, body);
  }
  /**
   * Clicks the element once it is wholly in view, as a user scrolls it there first: WebKitGTK
   * 2.54's driver stops scrolling a box inside a scrolled panel once its middle is in the
   * panel's view, where the panel's footer may still cover it.
   */
  async click() {
    await this.session.execute("arguments[0].scrollIntoView({ block: 'nearest', inline: 'nearest' });", this);
    return this.cmd('POST', '/click', {});
  }
  /** The element's rendered text (WebKit's own text command misses some visible text). */
  text() {
    return this.session.execute('return arguments[0].innerText;', this);
  }
  shown() {
    return isShown(this);
  }
  property(name) {
    return this.cmd('GET', `/property/${name}`);
  }
  attribute(name) {
    return this.cmd('GET', `/attribute/${name}`);
  }
  find(css) {
    return this.session.findAll(css, this).then(firstShown);
  }
  /** Chooses the option with `value` of this select, as a click on it does. */
  async choose(value) {
    const [option] = await this.session.findAll(`option[value=${JSON.stringify(value)}]`, this);
    if (!option) throw new Error(`no option ${value}`);
    await option.click();
  }
}

// WebKit's own displayed check answers false for some plainly visible elements (buttons in an
// absolutely placed list), so visibility is read from the page's layout instead.
async function isShown(e) {
  return e.session.execute(
    `const el = arguments[0]; const r = el.getBoundingClientRect();
     return r.width > 0 && r.height > 0 && el.checkVisibility({ visibilityProperty: true, opacityProperty: true });`,
    e,
  );
}

async function firstShown(elements) {
  for (const e of elements) if (await isShown(e)) return e;
  return null;
}

function wrapElement(arg) {
  return arg instanceof Element ? { [ELEMENT]: arg.id } : arg;
}

function xpathLiteral(text) {
  if (!text.includes("'")) return `'${text}'`;
  return `concat(${text.split("'").map((p) => `'${p}'`).join(`, "'", `)})`;
}
