#pragma once
// Injected at document start into our own pages (top frame only).
//
// Page-facing names:
//   window.__VANTREL_HOST__           true: the page runs inside the desktop host
//   window.__VANTREL__.invoke(name, args = {}, options)
//       answers a promise: resolves with the command's answer, rejects with its error, a plain
//       string ("Command {name} not found" for a name the host does not know). When `args` as a
//       whole is an ArrayBuffer, a typed array or an Array, it travels as raw bytes.
//   window.__VANTREL__.listen(name, listener)
//       calls `listener(detail)` for each event of that name the host sends (page_events.h) and
//       answers a function that stops it. Events that come while nobody listens for their name
//       are held, in order, for the first listener, so one sent as the page starts is not lost.
//   window.__VANTREL_EVENT__(text)    the host's delivery of one event, as JSON {name, detail}

namespace vantrel {

inline constexpr const char* kBridgeHandlerName = "vantrel";
// Told, one empty message per call, that the page is done with a call's reply: posted at the
// turn after the reply, once the page has run all that the reply's promise set going. The page
// finishes what an answer asks of it (storing a printed cheque) within that, so a closing window
// that waits for these knows when the page has stored it.
inline constexpr const char* kSettledHandlerName = "vantrel_settled";

inline constexpr const char* kBridgeScript = R"JS((() => {
  if (window.__VANTREL__) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.vantrel;
  const settledChannel = handlers && handlers.vantrel_settled;
  const settled = () => setTimeout(() => { if (settledChannel) settledChannel.postMessage(''); }, 0);
  const rawBytes = (a) => {
    if (a instanceof ArrayBuffer) return Array.from(new Uint8Array(a));
    if (ArrayBuffer.isView(a)) return Array.from(new Uint8Array(a.buffer, a.byteOffset, a.byteLength));
    if (Array.isArray(a)) return Array.from(Uint8Array.from(a));
    return null;
  };
  const text = (e) => (e && typeof e.message === 'string' ? e.message : String(e));
  const invoke = (cmd, args = {}, options) => new Promise((resolve, reject) => {
    let message;
    try {
      const raw = rawBytes(args);
      message = JSON.stringify(raw ? { cmd, raw } : { cmd, args, options });
    } catch (e) {
      reject(text(e));
      return;
    }
    if (!channel) {
      reject('the desktop host bridge is unavailable');
      return;
    }
    channel.postMessage(message).then((reply) => {
      let answer;
      try {
        answer = JSON.parse(reply);
      } catch (e) {
        reject(text(e));
        return;
      }
      if (answer.ok) resolve(answer.value); else reject(answer.value);
    }, (e) => reject(text(e))).finally(settled);
  });
  const listeners = new Map();
  const held = new Map();
  const hand = (listener, detail) => {
    try {
      listener(detail);
    } catch (e) {
      console.error(e);
    }
  };
  const listen = (name, listener) => {
    if (!listeners.has(name)) listeners.set(name, new Set());
    const named = listeners.get(name);
    named.add(listener);
    const early = held.get(name) || [];
    held.delete(name);
    for (const detail of early) hand(listener, detail);
    return () => { named.delete(listener); };
  };
  const deliver = (text) => {
    let event;
    try {
      event = JSON.parse(text);
    } catch (e) {
      return false;
    }
    const named = listeners.get(event.name);
    if (!named || named.size === 0) {
      if (!held.has(event.name)) held.set(event.name, []);
      held.get(event.name).push(event.detail);
      return false;
    }
    for (const listener of [...named]) hand(listener, event.detail);
    return true;
  };
  Object.defineProperty(window, '__VANTREL__', { value: Object.freeze({ invoke, listen }), enumerable: true });
  Object.defineProperty(window, '__VANTREL_EVENT__', { value: deliver });
  Object.defineProperty(window, '__VANTREL_HOST__', { value: true, enumerable: true });
})();
)JS";

}  // namespace vantrel
