// Runs in a world of its own in every frame of every page in the engine and
// tells the runtime of each context menu the page asks for: a right click
// (or the menu key) whose contextmenu event the page did not cancel, with
// what was under the pointer when it came; and of the cursor and the
// tooltip the pointer shows over the page. The page cannot see this world or
// its binding.
(function (binding) {
  'use strict';
  const post = window[binding];
  if (typeof post !== 'function') return;
  const send = (message) => Reflect.apply(post, window, [JSON.stringify(message)]);

  // cef_context_menu_media_type_t and cef_context_menu_edit_state_flags_t.
  const MEDIA = { IMG: 1, VIDEO: 2, AUDIO: 3, CANVAS: 4 };
  const CAN_CUT = 4, CAN_COPY = 8, CAN_PASTE = 16, CAN_DELETE = 32, CAN_SELECT_ALL = 64;
  const TEXT_INPUTS = new Set(['text', 'search', 'url', 'tel', 'email', 'password']);

  function fieldOf(element) {
    if (element instanceof HTMLTextAreaElement) return element;
    if (element instanceof HTMLInputElement && TEXT_INPUTS.has(element.type)) return element;
    return null;
  }

  function describe(event) {
    let element = event.target;
    if (element && element.nodeType !== Node.ELEMENT_NODE) element = element.parentElement;
    const field = element && fieldOf(element);
    const editable = field ? !field.readOnly && !field.disabled : !!(element && element.isContentEditable);
    const selection = field ? field.value.substring(field.selectionStart, field.selectionEnd)
                            : String(getSelection());
    const secret = !!field && field.type === 'password';
    const link = element && element.closest('a[href], area[href]');
    const media = (element && MEDIA[element.tagName]) || 0;
    const content = field ? field.value
                          : (editable ? element.textContent : document.documentElement.textContent);
    let flags = 0;
    if (selection && !secret) flags |= CAN_COPY;
    if (editable) {
      flags |= CAN_PASTE;
      if (selection) flags |= CAN_DELETE | (secret ? 0 : CAN_CUT);
    }
    if (content) flags |= CAN_SELECT_ALL;
    return {
      kind: 'contextmenu',
      x: Math.round(event.clientX), y: Math.round(event.clientY),
      link: link && typeof link.href === 'string' ? link.href : '',
      source: media && media !== MEDIA.CANVAS ? (element.currentSrc || element.src || '') : '',
      media, editable, selection: secret ? '' : selection, flags,
      frameUrl: location.href,
    };
  }

  // The menu is asked for once the page's listeners have run, and the event
  // is then cancelled so that the engine shows no menu of its own beside the
  // runtime's.
  let pending = null;  // the event on its way, and its menu
  const ask = (event) => {
    if (!pending || pending.event !== event) return;
    const { menu } = pending;
    pending = null;
    if (event.defaultPrevented) return;
    event.preventDefault();
    setTimeout(() => send(menu), 0);
  };
  window.addEventListener('contextmenu', (event) => {
    if (!event.isTrusted) return;
    pending = { event, menu: describe(event) };
    // Added again while the event is on its way, |ask| is the last listener
    // that the window runs when the event bubbles back up to it.
    window.removeEventListener('contextmenu', ask);
    window.addEventListener('contextmenu', ask);
    // A page that stops the event on its way up without cancelling it still
    // gets its menu (and the engine shows its own too).
    setTimeout(() => {
      if (!pending || pending.event !== event) return;
      const { menu } = pending;
      pending = null;
      if (!event.defaultPrevented) send(menu);
    }, 0);
  }, true);

  // The cursor over an element: its own, else (auto) a text cursor over
  // text that can be typed into or selected, the arrow elsewhere. A cursor
  // made of pictures falls back to the keyword at the end of its list.
  function textUnder(element, x, y) {
    if (getComputedStyle(element).userSelect === 'none') return false;
    const caret = document.caretRangeFromPoint(x, y);
    const node = caret && caret.startContainer;
    if (!node || node.nodeType !== Node.TEXT_NODE || !node.data.trim()) return false;
    const text = document.createRange();
    text.selectNodeContents(node);
    for (const box of text.getClientRects()) {
      if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) return true;
    }
    return false;
  }
  function cursorOf(event) {
    let element = event.target;
    if (element && element.nodeType !== Node.ELEMENT_NODE) element = element.parentElement;
    if (!element) return 'default';
    const cursor = getComputedStyle(element).cursor.split(',').pop().trim();
    if (cursor !== 'auto') return cursor;
    const field = fieldOf(element);
    if (field || element.isContentEditable) return 'text';
    return textUnder(element, event.clientX, event.clientY) ? 'text' : 'default';
  }
  // The tooltip over an element: the title of the nearest that has one (an
  // empty one shows none), cut as the engine cuts it.
  function tooltipOf(event) {
    const target = event.target;
    const element = target && target.nodeType === Node.ELEMENT_NODE ? target
                                                                     : target && target.parentElement;
    const titled = element && element.closest('[title]');
    return titled ? titled.getAttribute('title').slice(0, 1024) : '';
  }
  // Each is told when it changes, and again once the pointer comes back
  // from another document (a frame's), which may have told its own since:
  // the pointer leaving this one, or going into a frame of it, forgets what
  // was told.
  const frameOwner = (node) => node instanceof HTMLIFrameElement ||
    node instanceof HTMLFrameElement || node instanceof HTMLObjectElement ||
    node instanceof HTMLEmbedElement;
  // A press hides the tooltip of what it pressed, as a desktop browser's
  // does, until the pointer goes to something titled otherwise.
  let cursor = '';
  let tooltip = '';
  let pressedTooltip = null;
  const tellTooltip = (text) => {
    if (text === tooltip) return;
    tooltip = text;
    send({ kind: 'tooltip', text });
  };
  window.addEventListener('mousemove', (event) => {
    if (!event.isTrusted) return;
    const nowCursor = cursorOf(event);
    if (nowCursor !== cursor) {
      cursor = nowCursor;
      send({ kind: 'cursor', cursor });
    }
    const nowTooltip = tooltipOf(event);
    if (nowTooltip !== pressedTooltip) pressedTooltip = null;
    tellTooltip(pressedTooltip === null ? nowTooltip : '');
  }, true);
  window.addEventListener('mousedown', (event) => {
    if (!event.isTrusted) return;
    pressedTooltip = tooltipOf(event);
    tellTooltip('');
  }, true);
  document.addEventListener('mouseout', (event) => {
    if (!event.isTrusted || (event.relatedTarget && !frameOwner(event.relatedTarget))) return;
    cursor = '';
    tooltip = '';
    pressedTooltip = null;
  }, true);
})
