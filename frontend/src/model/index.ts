/**
 * Cheque model and workspace store. Pure TypeScript: no React, no `window`;
 * only `openLocalStorage` in storage.ts reaches the browser's storage.
 *
 * How the root component wires it
 * -------------------------------
 *   const storage = openLocalStorage(console);
 *   const env = { now: () => new Date(), logger: console };
 *   const start = loadWorkspace(storage, env);        // once, before the first drawing
 *   // state = start.state; show start.toast if set;
 *   // after the first drawing, once: if (!commitWrites(start.writesAfterFirstDrawing, storage, console))
 *   //   show MESSAGES.saveFailed
 *
 *   // every operation: compute from the current state, then commit
 *   const run = (op: (s: WorkspaceState) => Outcome) => {
 *     const { state: next, toast } = commit(op(stateRef.current), storage, console);
 *     setState(next); if (toast) showToast(toast);      // toast: 3.2 s, replaces any earlier one
 *   };
 *   run((s) => saveCheque(s, env));
 *
 * Call an operation outside React's state updater (updaters may run twice);
 * `commit` performs the writes it asks for. A failed write keeps the change
 * and turns the toast into MESSAGES.saveFailed; the key is written again at
 * its next change.
 *
 * Operations: every one is `(state, ...args) => Outcome` with
 * `Outcome = { state, toast?, writes }`; those that read the clock take
 * `env: Clock` (`{ now(): Date }`) last.
 *   selectTemplate(state, templateId)
 *   createTemplate(state, name, bankName, bgImage, env)
 *   requestDeleteTemplate(state, templateId)   sets templatePendingDelete or cannotDeleteMessage
 *   confirmDeleteTemplate(state)  cancelDeleteTemplate(state)  dismissCannotDelete(state)
 *   updateTemplate(state, template)            resetTemplate(state)
 *   setCalibration(state, calibration)         setChequeData(state, chequeData)
 *   saveCheque(state, env)
 *   recordPrinted(state, printedCheque | undefined, env)   pass the cheque the dialog composed
 *   resetForm(state, env)                      loadRecord(state, record)
 *   deleteRecord(state, recordId)              updateRecordStatus(state, recordId, status)
 *   directPrint(state, record)                 createForDate(state, date)
 *   deleteSavedPayee(state, payee)             setIsManualWords(state, flag)
 *   openDialog(state, 'settings' | 'print' | 'register' | 'calendar')   closes the other three
 *   closeDialog(state, dialog)
 *
 * Derived values and rules:
 *   activeTemplate(templates, activeTemplateId): ChequeTemplate
 *   todayDate(now?: Date): 'YYYY-MM-DD' (local date)
 *   isDue(record, today), isPostDated(record, today), dueCount(records, today)
 *   isComplete(cheque): payee and amount present (enables save and print)
 *   mainPreviewValues(calibration, template): the main screen's preview positions
 *   rememberPayee(savedPayees, payee): the list after using a payee
 *   guessBackground(template), normaliseTemplate(stored), newCheque(bankId, today)
 *
 * Loaders (stored text or null in; never throw): loadTemplates, loadActiveTemplateId,
 * loadCalibration, loadSavedPayees, loadRecords. The printed texts live in ../texts.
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
