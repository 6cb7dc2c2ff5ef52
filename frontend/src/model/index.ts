/**
 * Cheque model and the workspace's operations. Pure TypeScript: no React, no `window`;
 * only `openLocalStorage` in storage.ts reaches the browser's storage.
 *
 * Wiring: app/useWorkspace.ts is the root component's holder of this state.
 *   loadWorkspace(storage, env) once, for the first drawing; after it, the
 *   write-back of start.writesAfterFirstDrawing stores the loaded values as
 *   normalised. The start's own toast (an unreadable value and where its copy
 *   was kept) and the write-back's failureMessage are shown together: the one
 *   never hides the other.
 *   run(op): the state takes op(latestState) at once; its writes go through
 *   performWrites, one change after another in their order (in the desktop
 *   host each batch first waits for the host's word on the room left on the
 *   data folder's disk). Each operation reads the latest state, not the last
 *   drawing's, so several calls in one user action build on each other.
 *
 * A failed write keeps the change, is logged, and turns the toast into
 * failureMessage(failure); the key is written again at its next change.
 *
 * Operations: each is `(state, ...args) => Outcome`, `Outcome = { state, toast?, writes }`;
 * those that read the clock take `env: Clock` (`{ now(): Date }`) last.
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
