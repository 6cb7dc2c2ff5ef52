/**
 * Cheque model and workspace store. Pure TypeScript: no React, no `window`;
 * only `openLocalStorage` in storage.ts reaches the browser's storage.
 *
 * Wiring in the root component (create the store once, outside rendering:
 * module scope, so StrictMode's double calls cannot load twice)
 * ----------------------------------------------------------------------
 *   const store = createWorkspaceStore({ storage: openLocalStorage(console), logger: console, now: () => new Date() });
 *   const state = useSyncExternalStore(store.subscribe, store.getState);
 *   useEffect(() => { const t = store.afterFirstDrawing() ?? store.startToast; if (t) showToast(t); }, []);
 *   const run = (op: (s: WorkspaceState) => Outcome) => { const t = store.run(op); if (t) showToast(t); };
 *   onSaveCheque={() => run((s) => saveCheque(s, store.clock))}
 *   onPrinted={(printed) => run((s) => recordPrinted(s, printed, store.clock))}
 *
 * `store.run` computes the operation on the current state, performs the
 * writes it asks for and returns the toast to show (3.2 s, replacing any
 * earlier one). A failed write keeps the change, is logged, and turns the
 * toast into MESSAGES.saveFailed; the key is written again at its next change.
 * Without the store: `commit(op(state), storage, logger)` gives `{ state, toast }`.
 *
 * Operations: each is `(state, ...args) => Outcome`, `Outcome = { state, toast?, writes }`;
 * those that read the clock take `env: Clock` (`{ now(): Date }`, e.g. store.clock) last.
 *   selectTemplate(state, templateId)
 *   createTemplate(state, name, bankName, bgImage, env)
 *   requestDeleteTemplate(state, templateId)   sets templatePendingDelete, or cannotDeleteMessage
 *   confirmDeleteTemplate(state)  cancelDeleteTemplate(state)  dismissCannotDelete(state)
 *   updateTemplate(state, template)            resetTemplate(state)
 *   setCalibration(state, calibration)         setChequeData(state, chequeData)
 *   saveCheque(state, env)
 *   recordPrinted(state, printedCheque | undefined, env)   pass the cheque the print dialog composed
 *   resetForm(state, env)                      loadRecord(state, record)
 *   deleteRecord(state, recordId)              updateRecordStatus(state, recordId, status)
 *   directPrint(state, record)                 (also closes register and calendar, opens print)
 *   createForDate(state, date)                 deleteSavedPayee(state, payee)
 *   setIsManualWords(state, flag)
 *   openDialog(state, 'settings' | 'print' | 'register' | 'calendar')   closes the other three
 *   closeDialog(state, dialog)
 *
 * Derived values and rules:
 *   activeTemplate(templates, activeTemplateId): ChequeTemplate (stale id: the first template)
 *   todayDate(now?: Date): 'YYYY-MM-DD', the local date
 *   isDue(record, today), isPostDated(record, today), dueCount(records, today)
 *   isComplete(cheque): payee and amount present (enables save and print)
 *   rememberPayee(savedPayees, payee): the list after using a payee
 *   guessBackground(template), normaliseTemplate(stored), newCheque(bankId, today)
 *   MESSAGES: every toast and alert text
 *
 * Loaders (stored text or null in; never throw): loadTemplates, loadActiveTemplateId,
 * loadCalibration, loadSavedPayees, loadRecords; loadWorkspace(storage, env) runs them all.
 * The printed texts (words, figures, stars, date boxes, amount entry) live in ../texts.
 */
export type * from './types';
export * from './constants';
export * from './storage';
export * from './dates';
export * from './templates';
export * from './loaders';
export * from './messages';
export * from './persist';
export * from './workspace';
export * from './templateOps';
export * from './chequeOps';
export * from './viewOps';
export * from './store';
