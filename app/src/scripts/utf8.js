'use strict';
// Byte counts of UTF-8, in which the bridge bounds its texts.
window.Tavrin = window.Tavrin || {};

(() => {
  const encoder = new TextEncoder();
  const byteLength = (value) => encoder.encode(value).length;

  // |value| cut to at most |bytes| bytes, on a character boundary.
  function clip(value, bytes) {
    if (byteLength(value) <= bytes) return value;
    let result = '';
    let used = 0;
    for (const character of value) {
      used += byteLength(character);
      if (used > bytes) break;
      result += character;
    }
    return result;
  }

  Tavrin.utf8 = { byteLength, clip };
})();
