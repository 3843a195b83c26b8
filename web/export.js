// The derivation as a picture and for print, both from the engine's drawing, the .svg downloaded: a
// PNG painted from it on a canvas, and a PDF by the browser's print of a page that holds only it.
'use strict';

// Canvases past about 16,000 px a side or 200 million pixels fail in browsers: a bigger drawing is
// painted smaller, to fit.
const canvasSide = 16000, canvasArea = 2e8;

// The engine's drawing painted on a canvas, as a PNG Blob: {blob, width, height}.
async function derivationPng() {
  const svg = state.session.svg();
  const image = new Image();
  image.src = 'data:image/svg+xml;base64,' + btoa(unescape(encodeURIComponent(svg)));
  await image.decode();
  const scale = Math.min(1, canvasSide / image.width, canvasSide / image.height, Math.sqrt(canvasArea / (image.width * image.height)));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.floor(image.width * scale));
  canvas.height = Math.max(1, Math.floor(image.height * scale));
  canvas.getContext('2d').drawImage(image, 0, 0, canvas.width, canvas.height);
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  return { blob, width: canvas.width, height: canvas.height };
}

// The print box holds the engine's drawing while the page prints (page.css shows only it then).
function fillPrintBox() {
  if (state.session) $('print-box').innerHTML = state.session.svg().replace(/^<\?xml[^>]*>\s*/, '');
}

$('download-png').addEventListener('click', async () => {
  if (!state.session) return;
  const { blob } = await derivationPng();
  if (blob) download('proof.png', blob, 'image/png');
});
$('print-pdf').addEventListener('click', () => {
  fillPrintBox();
  window.print();
});
window.addEventListener('beforeprint', fillPrintBox);
window.addEventListener('afterprint', () => $('print-box').replaceChildren());
