window.buildMark = "first";
