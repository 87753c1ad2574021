'use strict';
// The interface's texts in Turkish (the default) and English, and the
// language chosen from the browser's preferred languages.
window.Tavrin = window.Tavrin || {};

(() => {
  const TEXTS = {
    tr: {
      newTab: 'Yeni sekme',
      closeTab: 'Sekmeyi kapat',
      minimize: 'Simge durumuna küçült',
      maximize: 'Ekranı kapla',
      closeWindow: 'Kapat',
      back: 'Geri',
      forward: 'İleri',
      reload: 'Yeniden yükle',
      stop: 'Durdur',
      address: 'Adres',
      addressPlaceholder: 'Bir web adresi yazın',
      siteInfo: 'Site bilgileri',
      downloads: 'İndirmeler',
      assistant: 'Tavrin AI',
      loading: 'Yükleniyor…',
      newTabHeading: 'Yeni sekme',
      newTabHint: 'Açmak istediğiniz adresi yukarıdaki adres çubuğuna yazın.',
      bridgeMissing: 'Yerel köprüye ulaşılamadı; sekmeler açılamaz.',
      crashedHeading: 'Bu sekmedeki sayfa çöktü',
      crashedHint: 'Sayfayı yeniden yükleyerek tekrar deneyebilirsiniz.',
      notAnAddress: 'Bu bir web adresi değil. Örneğin: ornek.com',
      openFailed: 'Bu adres açılamadı.',
      suggestionGo: 'Git',
      suggestionTab: 'Açık sekme',
      suggestionHistory: 'Geçmiş',
      aiNotReady: 'Yerel model şu anda hazır değil ya da meşgul.',
      aiFailed: 'Yerel model yanıt veremedi: ',
    },
    en: {
      newTab: 'New tab',
      closeTab: 'Close tab',
      minimize: 'Minimize',
      maximize: 'Maximize',
      closeWindow: 'Close',
      back: 'Back',
      forward: 'Forward',
      reload: 'Reload',
      stop: 'Stop',
      address: 'Address',
      addressPlaceholder: 'Type a web address',
      siteInfo: 'Site information',
      downloads: 'Downloads',
      assistant: 'Tavrin AI',
      loading: 'Loading…',
      newTabHeading: 'New tab',
      newTabHint: 'Type the address you want to open in the address bar above.',
      bridgeMissing: 'The native bridge is unreachable; tabs cannot open.',
      crashedHeading: 'The page in this tab crashed',
      crashedHint: 'Reload the page to try again.',
      notAnAddress: 'This is not a web address. For example: example.com',
      openFailed: 'This address could not be opened.',
      suggestionGo: 'Go to',
      suggestionTab: 'Open tab',
      suggestionHistory: 'History',
      aiNotReady: 'The local model is not ready or is busy.',
      aiFailed: 'The local model could not answer: ',
    },
  };

  // English when the browser's first preferred language is English, else
  // Turkish.
  function preferredLanguage() {
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return first.toLowerCase().startsWith('en') ? 'en' : 'tr';
  }

  let language = preferredLanguage();

  function text(key) {
    return TEXTS[language][key];
  }

  // Fills every element that names a text: data-text its content, data-label
  // its accessible name and tooltip, data-placeholder its placeholder.
  function apply(root) {
    document.documentElement.lang = language;
    for (const element of root.querySelectorAll('[data-text]')) {
      element.textContent = text(element.dataset.text);
    }
    for (const element of root.querySelectorAll('[data-label]')) {
      element.setAttribute('aria-label', text(element.dataset.label));
      element.title = text(element.dataset.label);
    }
    for (const element of root.querySelectorAll('[data-placeholder]')) {
      element.placeholder = text(element.dataset.placeholder);
    }
  }

  // Calls |changed| after the texts follow a change of the browser's
  // languages.
  function follow(changed) {
    window.addEventListener('languagechange', () => {
      const next = preferredLanguage();
      if (next === language) return;
      language = next;
      apply(document);
      changed();
    });
  }

  Tavrin.texts = { text, apply, follow, language: () => language };
})();
