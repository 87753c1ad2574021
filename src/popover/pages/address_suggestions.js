const buttons = Array.from(document.querySelectorAll('button.suggestion'));

// Highlights the suggestion at |index| in document order; an index that names
// no suggestion clears the highlight.
window.tavrinSetActive = (index) => {
  buttons.forEach((button, position) => {
    const active = position === index;
    button.classList.toggle('active', active);
    button.setAttribute('aria-selected', active ? 'true' : 'false');
    if (active) button.scrollIntoView({block: 'nearest'});
  });
};

window.tavrinOpen = () => tavrinReveal();

// The interface page keeps the keyboard; the pointer only highlights and
// chooses.
for (const button of buttons) {
  const index = Number(button.dataset.index);
  button.addEventListener('pointerenter', () => window.tavrinSetActive(index));
  button.addEventListener('click', () => {
    tavrinSend({action: 'chooseAddressSuggestion', index}).catch(() => {});
  });
}
