// Run in the application's own page by the test hook; answers what each call gave back.
const call = async (name, args) => {
  try {
    return { resolved: await window.__VANTREL__.invoke(name, args) };
  } catch (e) {
    return { rejected: e, type: typeof e, isError: e instanceof Error };
  }
};
// A frame that is not one of our pages tries the message handler directly.
const foreignFrame = (attrs) => new Promise((resolve) => {
  const frame = document.createElement('iframe');
  Object.assign(frame, attrs);
  const onMessage = (event) => {
    if (event.source !== frame.contentWindow) return;
    window.removeEventListener('message', onMessage);
    resolve(event.data);
  };
  window.addEventListener('message', onMessage);
  setTimeout(() => resolve('no answer'), 2000);
  document.body.appendChild(frame);
});
const frameScript = `<script>
  const handlers = window.webkit && window.webkit.messageHandlers;
  const post = handlers && handlers.vantrel;
  if (!post) parent.postMessage('no handler', '*');
  else post.postMessage(JSON.stringify({ cmd: 'get_system_printers', args: {} }))
    .then((v) => parent.postMessage('answered ' + v, '*'), (e) => parent.postMessage('refused ' + e, '*'));
</script>`;

// Calls sent together are answered one at a time, in the order they were sent.
const settled = [];
await Promise.all([
  call('get_system_printers', {}),
  call('print_pdf_direct', {}),
  call('no_such_command', {}),
  call('open_pdf_preview', { bytes: [] }),
  call('get_system_printers', {}),
].map((p, i) => p.then(() => settled.push(i))));

// Events as the host delivers them: held for the first listener of their name, in order; a
// listener that throws does not keep the next from hearing; a stopped listener hears no more.
const events = () => {
  const deliver = window.__VANTREL_EVENT__;
  const heard = [];
  const early = [deliver(JSON.stringify({ name: 'a', detail: 1 })), deliver(JSON.stringify({ name: 'a', detail: 2 }))];
  const stopA = window.__VANTREL__.listen('a', (d) => heard.push(['a', d]));
  window.__VANTREL__.listen('b', () => { throw new Error('listener fault'); });
  const stopB = window.__VANTREL__.listen('b', (d) => heard.push(['b', d]));
  const live = [deliver(JSON.stringify({ name: 'a', detail: 3 })), deliver(JSON.stringify({ name: 'b', detail: 4 }))];
  stopA();
  stopB();
  deliver(JSON.stringify({ name: 'a', detail: 5 }));
  return { early, live, heard, malformed: deliver('{') };
};

return {
  settled,
  events: events(),
  host: window.__VANTREL_HOST__ === true,
  origin: location.origin,
  printers: await call('get_system_printers', {}),
  printersRaw: await call('get_system_printers', new ArrayBuffer(3)),
  argError: await call('print_pdf_direct', { bytes: [37, 80], printerName: 5 }),
  rawBytes: await call('print_pdf_dialog', new Uint8Array([37, 80, 68, 70])),
  bodyError: await call('open_pdf_preview', { bytes: [37, 80, 68, 70] }),
  unknown: await call('print_pdf_Direct', { bytes: [] }),
  sandboxedFrame: await foreignFrame({ sandbox: 'allow-scripts', srcdoc: frameScript }),
  dataFrame: await foreignFrame({ src: 'data:text/html,' + encodeURIComponent(frameScript) }),
};
