/**
 * "prefix" + the clock's milliseconds. Two ids made within one millisecond
 * would collide and merge two records, so a taken id moves on by one.
 */
export function newId(prefix: string, now: Date, isTaken: (id: string) => boolean): string {
  let ms = now.getTime();
  while (isTaken(`${prefix}${ms}`)) ms += 1;
  return `${prefix}${ms}`;
}
