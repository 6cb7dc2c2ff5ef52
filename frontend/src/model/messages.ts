// The user-facing texts of the store's operations, used exactly as written.
export const MESSAGES = Object.freeze({
  saveIncomplete: 'Please enter payee and amount to save cheque',
  chequeSaved: (payee: string) => `Cheque for "${payee}" saved to Register!`,
  chequeUpdated: (payee: string) => `Cheque for "${payee}" updated in Register!`,
  chequePrinted: 'Cheque recorded as Printed in Register',
  formCleared: 'Form cleared for new cheque',
  recordLoaded: (payee: string) => `Loaded cheque for "${payee}" into editor`,
  recordDeleted: 'Cheque removed from register',
  statusUpdated: (status: string) => `Status updated to ${status}`,
  dateSet: (date: string) => `Cheque date set to ${date}`,
  templateCreated: (name: string) => `Created template "${name}"`,
  cannotDeleteOnlyTemplate: 'Cannot delete the only remaining template. Please create another template first.',
  wordsOutOfRange: (scale: string, largest: string) =>
    `Cannot print: the amount is too large to write in words on the ${scale} scale (at most Rs. ${largest}).`,
  noWords: 'Cannot print: the amount in words is empty.',
  saveFailed: 'Could not save: local storage is full or unavailable.',
  diskFull: (folder: string) =>
    `Could not save: the disk that holds the data folder ${folder} is full. Free some space: the change is stored again with the next one.`,
  printRecordDiskFull: (folder: string) =>
    `The cheque was printed, but its record could not be stored: the disk that holds the data folder ${folder} is full.`,
  storedValueKept: (what: string, where: string) => `The stored ${what} could not be read; a copy was kept in ${where}.`,
  storedValueNotKept: (what: string) =>
    `The stored ${what} could not be read, and no copy could be written (local storage is full or unavailable): it is replaced at its next change.`,
});
