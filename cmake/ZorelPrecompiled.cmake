# Precompiled headers for the product's libraries: the standard and Qt headers most of their files include,
# compiled once per build. zorel_platform makes the one without widgets, zorel_platform_gui the one with them,
# and every other library reuses the one that matches the Qt modules it links: a compiler takes a precompiled
# header only where every macro it was made with (QT_GUI_LIB, QT_WIDGETS_LIB ...) is defined alike.

set(ZOREL_PRECOMPILED_CORE
  <QByteArray> <QDateTime> <QFile> <QFileInfo> <QList> <QObject> <QPointer> <QString> <QStringList>
  <algorithm> <chrono> <functional> <memory> <mutex> <optional> <stdexcept> <vector>)
set(ZOREL_PRECOMPILED_WIDGETS ${ZOREL_PRECOMPILED_CORE}
  <QApplication> <QColor> <QDialog> <QEvent> <QFont> <QGroupBox> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
  <QMouseEvent> <QPainter> <QPixmap> <QPushButton> <QScreen> <QTabWidget> <QTimer> <QWidget> <QWindow>)

# zorel_precompile_headers(<library> CORE|WIDGETS)
function(zorel_precompile_headers library kind)
  if(kind STREQUAL "CORE")
    set(owner zorel_platform)
  elseif(kind STREQUAL "WIDGETS")
    set(owner zorel_platform_gui)
  else()
    message(FATAL_ERROR "zorel_precompile_headers: CORE or WIDGETS, not '${kind}'")
  endif()
  if(library STREQUAL owner)
    target_precompile_headers(${library} PRIVATE ${ZOREL_PRECOMPILED_${kind}})
  else()
    target_precompile_headers(${library} REUSE_FROM ${owner})
  endif()
endfunction()
