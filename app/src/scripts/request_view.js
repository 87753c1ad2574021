'use strict';
// What the settings screens share: sending one request to the native side
// and showing, in a status line, that it runs and then its answer or its
// failure; and building their content, where every text from outside the
// program (a site, a user name, a file name, a failure message) is text,
// never markup, and is isolated so that its direction controls cannot
// reorder the words around it.
window.Tavrin = window.Tavrin || {};

(() => {
  const { query } = Tavrin.bridge;
  const { text } = Tavrin.texts;

  // |tag| with |className| and, when given, |content| as its text.
  function element(tag, className = '', content = null) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (content !== null) node.textContent = content;
    return node;
  }

  // A value from outside the program, isolated from its neighbours.
  function isolate(value) {
    const node = element('bdi', 'outside', String(value));
    node.dir = 'auto';
    return node;
  }

  // The text of |key| with each {name} replaced by |values|' name, which is
  // own text when it is a string and an isolated outside value when it is a
  // node; as a list of nodes.
  function compose(key, values = {}) {
    return text(key).split(/(\{\w+\})/).filter(Boolean).map((part) => {
      const name = /^\{(\w+)\}$/.exec(part)?.[1];
      const value = name && name in values ? values[name] : part;
      return value instanceof Node ? value : document.createTextNode(String(value));
    });
  }

  // Shows |parts| (nodes or own texts) in |status| with |tone|: "pending",
  // "note", "done" or "problem".
  function show(status, tone, ...parts) {
    status.replaceChildren(...parts);
    status.dataset.tone = tone;
    status.hidden = false;
  }

  // What |status| shows now, to be shown again with show() after the
  // content around it was redrawn.
  function current(status) {
    return [status.dataset.tone, ...status.childNodes];
  }

  function clear(status) {
    status.replaceChildren();
    delete status.dataset.tone;
    status.hidden = true;
  }

  // The failure as the native side worded it (in the interface's language):
  // its message, else its code.
  function failureText(error) {
    return Tavrin.texts.failure(error.message) || String(error.code ?? '');
  }

  // Sends |action| with |fields|. |options|:
  //   status   the element that shows how the request went
  //   pending  the text key shown while it runs (default "waiting")
  //   busy     elements disabled while it runs
  //   failed   the text key put before a failure's own words
  //   shown    (answer) => [tone, ...parts] for the answer, or null to leave
  //            the status to the caller (it is then cleared)
  // Resolves with { answer } or { error }.
  async function perform(action, fields, options) {
    const { status, busy = [], failed, shown } = options;
    show(status, 'pending', text(options.pending ?? 'waiting'));
    status.setAttribute('aria-busy', 'true');
    for (const control of busy) control.disabled = true;
    let outcome;
    try {
      outcome = { answer: await query(action, fields) };
    } catch (error) {
      outcome = { error };
    }
    status.removeAttribute('aria-busy');
    for (const control of busy) control.disabled = false;
    if (outcome.error) {
      show(status, 'problem', text(failed), isolate(failureText(outcome.error)));
    } else {
      const result = shown ? shown(outcome.answer) : null;
      if (result) show(status, ...result);
      else clear(status);
    }
    return outcome;
  }

  // Asks for the list that |action| answers and draws its entries with
  // |draw(entries)|, which returns how many it drew. Then |status| shows
  // |earlier| (what current() gave before the list was asked for) again, or
  // the text |empty| when nothing was drawn. |pending| and |failed| are as
  // for perform(). Resolves with whether the list came.
  async function showList(action, { status, pending, failed, empty, draw, earlier = null }) {
    const { answer } = await perform(action, {}, { status, pending, failed, shown: () => null });
    if (!answer) return false;
    const drawn = draw(Array.isArray(answer) ? answer : []);
    if (earlier) show(status, ...earlier);
    else if (drawn === 0) show(status, 'note', text(empty));
    return true;
  }

  // A byte count as people read it, in the interface's language.
  function bytes(count) {
    const value = Number(count);
    if (!Number.isFinite(value) || value < 0) return text('hardwareUnknown');
    const units = ['B', 'KB', 'MB', 'GB', 'TB'];
    let amount = value;
    let unit = 0;
    while (amount >= 1024 && unit < units.length - 1) {
      amount /= 1024;
      unit += 1;
    }
    const digits = unit === 0 || amount >= 100 ? 0 : 1;
    const number = new Intl.NumberFormat(Tavrin.texts.language(), {
      maximumFractionDigits: digits,
    }).format(amount);
    return `${number} ${units[unit]}`;
  }

  // A two-step button: the first press asks |question| beside it with a
  // confirming and a cancelling button; only the confirmation runs |act|.
  function confirmed(button, question, yesKey, act) {
    const holder = button.parentElement;
    const ask = element('span', 'confirm');
    const yes = element('button', 'danger-button', text(yesKey));
    const no = element('button', 'plain-button', text('cancel'));
    yes.type = 'button';
    no.type = 'button';
    ask.append(element('span', 'confirm-question', text(question)), yes, no);
    const back = () => {
      ask.remove();
      button.hidden = false;
    };
    button.addEventListener('click', () => {
      button.hidden = true;
      holder.insertBefore(ask, button.nextSibling);
      no.focus();
    });
    no.addEventListener('click', () => {
      back();
      button.focus();
    });
    yes.addEventListener('click', () => {
      back();
      act();
    });
  }

  Tavrin.requestView = {
    element, isolate, compose, show, current, clear, perform, showList, bytes, confirmed,
  };
})();
