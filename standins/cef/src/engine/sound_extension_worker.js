// The worker of the runtime's own extension in the engine, one in the
// runtime's browser context. The runtime calls these functions over the
// DevTools protocol; the extension offers nothing to pages.

// The engine's tab that shows the page target |targetId|.
async function tabOfTarget(targetId) {
  const target = (await chrome.debugger.getTargets()).find((t) => t.id === targetId);
  if (!target || target.tabId === undefined) throw new Error(`no tab shows ${targetId}`);
  return target.tabId;
}

self.setTargetMuted = async (targetId, muted) => {
  await chrome.tabs.update(await tabOfTarget(targetId), {muted});
  return true;
};

self.isTargetMuted = async (targetId) =>
  (await chrome.tabs.get(await tabOfTarget(targetId))).mutedInfo.muted;
