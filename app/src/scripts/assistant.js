'use strict';
// Carries out the assistant popover's commands ("ai-command"): the local
// model answers the command about the active tab's page, and the answer, or
// why there is none, goes back to the popover with "deliverAiResult". The
// popover's badge says whether the local model is ready. Without a model the
// answer says so and the settings open where it is installed.
window.Tavrin = window.Tavrin || {};

(() => {
  const { query, send, on } = Tavrin.bridge;
  const { text } = Tavrin.texts;
  const { clip } = Tavrin.utf8;
  // The bridge's bounds of a prompt's context and of a delivered result.
  const MAX_CONTEXT_BYTES = 65536;
  const MAX_RESULT_BYTES = 262144;

  // The local model's state as last heard; null while unknown.
  let modelState = null;
  const follow = (status) => {
    modelState = status && typeof status.state === 'string' ? status.state : null;
  };

  // The active tab's page as reference text; empty without a page.
  async function pageContext() {
    const tabId = Tavrin.tabs.active()?.tabId;
    if (!tabId) return '';
    try {
      const page = await query('getPageContext', { tabId });
      const parts = [
        page.title && `Title: ${page.title}`,
        page.url && `URL: ${page.url}`,
        page.description && `Description: ${page.description}`,
        page.selection && `Selection: ${page.selection}`,
        page.text,
      ];
      return clip(parts.filter(Boolean).join('\n'), MAX_CONTEXT_BYTES);
    } catch {
      return '';
    }
  }

  async function answer(command) {
    const context = await pageContext();
    try {
      const reply = await query('runLocalAi', {
        prompt: command, context, language: Tavrin.texts.language(),
      });
      if (reply && reply.ok && typeof reply.text === 'string') return reply.text;
      const status = reply && reply.status;
      if (status === 'not-ready-or-busy' && modelState && modelState !== 'ready') {
        Tavrin.settings.show('local-ai');
        return text('aiModelMissing');
      }
      return !status || status === 'not-ready-or-busy' ? text('aiNotReady') : text('aiFailed') + status;
    } catch (error) {
      return text('aiFailed') + Tavrin.texts.failure(error.message);
    }
  }

  on('local-ai-status', (detail) => follow(detail.status));

  function start() {
    query('getLocalAiStatus').then(follow, () => follow(null));
  }

  on('ai-command', async (detail) => {
    const result = await answer(String(detail.command || ''));
    send('deliverAiResult', { token: detail.token, result: clip(result, MAX_RESULT_BYTES) });
  });

  Tavrin.assistant = { start, follow, modelReady: () => modelState === 'ready' };
})();
