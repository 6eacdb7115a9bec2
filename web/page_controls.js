// The page's own controls (the Fullscreen button, the inspector's timeline
// while the intro plays) stay out of the picture while the show runs: they
// fade away, and a move of the pointer or a tap brings them back for a few
// seconds. A control reached with Tab shows.
const shownAfterMoveMs = 3000;

export function controlsAway() {
  let timer = null;
  const moved = () => {
    document.body.classList.add('pointer-moved');
    clearTimeout(timer);
    timer = setTimeout(() => document.body.classList.remove('pointer-moved'), shownAfterMoveMs);
  };
  window.addEventListener('pointermove', moved);
  window.addEventListener('pointerdown', moved);
  // Whether the show is on the screen now.
  return (showRuns) => document.body.classList.toggle('show-runs', showRuns);
}
