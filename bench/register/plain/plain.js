// Plain DOM, no framework: each change redraws its list from scratch.
'use strict';
const records = (() => {
  try {
    return JSON.parse(localStorage.getItem('cheque_desktop_records') || '[]');
  } catch {
    return [];
  }
})();
const root = document.getElementById('root');
const pad = (n) => String(n).padStart(2, '0');
const now = new Date();
const today = `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
const rupees = (n) => n.toLocaleString('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

function el(tag, attrs = {}, text) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  return e;
}

function matches(r, needle) {
  return !needle || r.payee.toLowerCase().includes(needle) || r.bankName.toLowerCase().includes(needle) ||
    (r.chequeNumber || '').includes(needle) || String(r.amount).includes(needle) || r.date.includes(needle);
}

const registerFilters = {
  all: () => true,
  due: (r) => r.status === 'saved' && r.date <= today,
  postdated: (r) => r.status === 'saved' && r.date > today,
  printed: (r) => r.status === 'printed',
  saved: (r) => r.status === 'saved',
};
const calendarFilters = {
  all: () => true,
  saved: (r) => r.status === 'saved',
  printed: (r) => r.status === 'printed',
  cleared: (r) => r.status === 'cleared',
};

function dialog(label, filters, names, draw) {
  const box = el('div', { role: 'dialog', 'aria-label': label });
  const state = { filter: 'all', search: '' };
  const group = el('div', { role: 'group', 'aria-label': label === 'Cheque Calendar' ? 'Status filter' : 'Filter' });
  for (const [key, name] of Object.entries(names)) {
    const b = el('button', { type: 'button', 'aria-pressed': String(key === 'all') }, name);
    b.onclick = () => {
      state.filter = key;
      for (const other of group.children) other.setAttribute('aria-pressed', String(other === b));
      redraw();
    };
    group.append(b);
  }
  const search = el('input', {
    type: 'text',
    placeholder: label === 'Cheque Calendar' ? 'Search payee, bank, amount...' : 'Search payee, bank, cheque #...',
  });
  search.oninput = () => {
    state.search = search.value.trim().toLowerCase();
    redraw();
  };
  const close = el('button', { type: 'button', 'aria-label': 'Close' }, 'x');
  close.onclick = () => box.remove();
  const body = el('div');
  box.append(close, group, search);
  if (label !== 'Cheque Calendar') {
    const exportButton = el('button', { type: 'button', title: 'Export Cheque Register to CSV' }, 'Export CSV');
    exportButton.onclick = exportCsv;
    box.append(exportButton);
  }
  box.append(body);
  function redraw() {
    const shown = records.filter((r) => filters[state.filter](r) && matches(r, state.search));
    body.replaceChildren(draw(shown));
  }
  redraw();
  return box;
}

function list(shown) {
  const ul = el('ul');
  for (const r of shown) {
    const li = el('li', { 'data-testid': 'register-row' });
    for (const t of [r.chequeNumber || '-', r.date, r.payee, r.bankName, rupees(r.amount), r.status]) li.append(el('span', {}, t));
    ul.append(li);
  }
  return ul;
}

function month(shown) {
  const byDay = new Map();
  for (const r of shown) {
    const day = byDay.get(r.date) || { count: 0, total: 0 };
    day.count += 1;
    day.total += r.amount;
    byDay.set(r.date, day);
  }
  const grid = el('div', { class: 'grid' });
  const first = new Date(now.getFullYear(), now.getMonth(), 1);
  const start = new Date(first);
  start.setDate(1 - ((first.getDay() + 6) % 7));
  for (let i = 0; i < 42; i++) {
    const d = new Date(start);
    d.setDate(start.getDate() + i);
    const key = `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
    const day = byDay.get(key);
    const cell = el('div', {}, String(d.getDate()));
    if (day) cell.append(el('p', {}, `${day.count} · ${rupees(day.total)}`));
    grid.append(cell);
  }
  return grid;
}

function exportCsv() {
  const q = (v) => `"${String(v).replaceAll('"', '""')}"`;
  const lines = ['ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque Type,Created At'];
  for (const r of records) {
    lines.push([r.id, r.chequeNumber || '-', r.date, q(r.bankName), q(r.payee), r.amount.toFixed(2), r.status, r.chequeType, r.createdAt].join(','));
  }
  const url = URL.createObjectURL(new Blob([lines.join('\n')], { type: 'text/csv;charset=utf-8;' }));
  const a = el('a', { href: url, download: `cheque_register_${today}.csv` });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

const openRegister = el('button', { type: 'button', title: 'Open Cheque Register & View Saved Cheques' }, 'Register');
openRegister.onclick = () => root.append(dialog('Cheque Register & Saved Cheques', registerFilters,
  { all: 'All', due: 'Due Today', postdated: 'Post-Dated', printed: 'Printed', saved: 'Saved' }, list));
const openCalendar = el('button', { type: 'button', title: 'Open Cheque Calendar View' }, 'Calendar');
openCalendar.onclick = () => root.append(dialog('Cheque Calendar', calendarFilters,
  { all: 'All', saved: 'Due/Saved', printed: 'Printed', cleared: 'Cleared' }, month));
root.append(el('p', {}, `${records.length} records`), openRegister, openCalendar);
