<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>nuvek::TAboutFrm</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Nuvek-UI Editor</source>
        <translation>Nuvek-UI 编辑器</translation>
    </message>
    <message>
        <source>The visual designer of Nuvek UI game controls.</source>
        <translation>Nuvek UI 游戏控件的可视化设计器。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>nuvek::TClipboard</name>
    <message>
        <source>The clipboard holds no controls: </source>
        <translation>剪贴板中没有控件：</translation>
    </message>
</context>
<context>
    <name>nuvek::TEditHistory</name>
    <message>
        <source>Rename %1</source>
        <translation>重命名 %1</translation>
    </message>
    <message>
        <source>Change %1 of %2</source>
        <translation>修改 %2 的 %1</translation>
    </message>
    <message>
        <source>Add %1</source>
        <translation>添加 %1</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>删除 %1</translation>
    </message>
    <message>
        <source>Reorder %1</source>
        <translation>调整 %1 的次序</translation>
    </message>
    <message>
        <source>Paste %1</source>
        <translation>粘贴 %1</translation>
    </message>
    <message>
        <source>Paste %1 controls</source>
        <translation>粘贴 %1 个控件</translation>
    </message>
</context>
<context>
    <name>nuvek::TEditorManager</name>
    <message>
        <source>unknown data type: </source>
        <translation>未知数据类型：</translation>
    </message>
    <message>
        <source>The node stands for no control: it was left by an opening that failed</source>
        <translation>该节点不代表任何控件：它是一次失败的打开留下的</translation>
    </message>
    <message>
        <source>Controls cannot be nested more than </source>
        <translation>控件嵌套不能超过 </translation>
    </message>
    <message>
        <source>Move %1 controls</source>
        <translation>移动 %1 个控件</translation>
    </message>
    <message>
        <source>The control to hold the new ones is gone</source>
        <translation>要容纳新控件的控件已不存在</translation>
    </message>
</context>
<context>
    <name>nuvek::TEditorMemo</name>
    <message>
        <source>A memo keeps its %1 %2: .ui files do not store a memo's alignment. Use a label for other alignments.</source>
        <translation>备注框保持其%1 %2：.ui 文件不保存备注框的对齐方式。需要其他对齐方式请使用标签。</translation>
    </message>
    <message>
        <source>horizontal alignment</source>
        <translation>水平对齐</translation>
    </message>
    <message>
        <source>vertical alignment</source>
        <translation>垂直对齐</translation>
    </message>
</context>
<context>
    <name>nuvek::TEditorUnknown</name>
    <message>
        <source>%1
(%2: shown as a placeholder, saved unchanged)</source>
        <translation>%1
（%2：以占位框显示，按原样保存）</translation>
    </message>
</context>
<context>
    <name>nuvek::TFileDialogs</name>
    <message>
        <source>Nuvek-UI Editor</source>
        <translation>Nuvek-UI 编辑器</translation>
    </message>
    <message>
        <source>Save changes to "%1"?</source>
        <translation>保存对“%1”的修改吗？</translation>
    </message>
</context>
<context>
    <name>nuvek::TGameLook</name>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Design look</source>
        <translation>设计外观</translation>
    </message>
    <message>
        <source>Game look</source>
        <translation>游戏外观</translation>
    </message>
</context>
<context>
    <name>nuvek::TImageManagerFrm</name>
    <message>
        <source>Search Next</source>
        <translation>查找下一个</translation>
    </message>
    <message>
        <source>Custom Import</source>
        <translation>自定义导入</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Mouse: --</source>
        <translation>鼠标：--</translation>
    </message>
    <message>
        <source>Image Size: --</source>
        <translation>图片尺寸：--</translation>
    </message>
    <message>
        <source>Selected Rect: --</source>
        <translation>选中区域：--</translation>
    </message>
    <message>
        <source>Browse Image</source>
        <translation>浏览图片</translation>
    </message>
    <message>
        <source>Select Image</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <source>Select a image.</source>
        <translation>请选择一张图片。</translation>
    </message>
    <message>
        <source>Mouse: x=0, y=0</source>
        <translation>鼠标：x=0, y=0</translation>
    </message>
    <message>
        <source>Mouse: x=%1, y=%2</source>
        <translation>鼠标：x=%1, y=%2</translation>
    </message>
    <message>
        <source>Cannot read the picture "%1".</source>
        <translation>无法读取图片“%1”。</translation>
    </message>
    <message>
        <source>Zoom: %1%</source>
        <translation>缩放：%1%</translation>
    </message>
    <message>
        <source>Image Size: %1x%2</source>
        <translation>图片尺寸：%1x%2</translation>
    </message>
    <message>
        <source>Selected Rect: %1,%2,%3,%4</source>
        <translation>选中区域：%1,%2,%3,%4</translation>
    </message>
</context>
<context>
    <name>nuvek::TLayoutTools</name>
    <message>
        <source>Zoom (Ctrl+wheel, Ctrl++, Ctrl+-, Ctrl+0)</source>
        <translation>缩放（Ctrl+滚轮、Ctrl++、Ctrl+-、Ctrl+0）</translation>
    </message>
    <message>
        <source>Text Align</source>
        <translation>文字对齐</translation>
    </message>
    <message>
        <source>Make Same Width</source>
        <translation>相同宽度</translation>
    </message>
    <message>
        <source>Make Same Height</source>
        <translation>相同高度</translation>
    </message>
    <message>
        <source>Center Horizontally</source>
        <translation>水平居中</translation>
    </message>
    <message>
        <source>Center Vertically</source>
        <translation>垂直居中</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <source>Show Grid</source>
        <translation>显示网格</translation>
    </message>
    <message>
        <source>Snap to Grid and Controls</source>
        <translation>对齐到网格和控件</translation>
    </message>
    <message>
        <source>Show Rulers</source>
        <translation>显示标尺</translation>
    </message>
</context>
<context>
    <name>nuvek::TMainFrm</name>
    <message>
        <source>Add Button</source>
        <translation>添加按钮</translation>
    </message>
    <message>
        <source>Add Label</source>
        <translation>添加标签</translation>
    </message>
    <message>
        <source>Add EditBox</source>
        <translation>添加编辑框</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Add ListBox</source>
        <translation>添加列表框</translation>
    </message>
    <message>
        <source>Add CheckBox</source>
        <translation>添加复选框</translation>
    </message>
    <message>
        <source>Add RadioButton</source>
        <translation>添加单选按钮</translation>
    </message>
    <message>
        <source>Add ProgressBar</source>
        <translation>添加进度条</translation>
    </message>
    <message>
        <source>Add TrackBar</source>
        <translation>添加滑块</translation>
    </message>
    <message>
        <source>Add Memo</source>
        <translation>添加备注框</translation>
    </message>
    <message>
        <source>Add Form</source>
        <translation>添加窗体</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>另存为...</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>再制</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Bring to Front</source>
        <translation>置于顶层</translation>
    </message>
    <message>
        <source>Send to Back</source>
        <translation>置于底层</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>上移一层</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>下移一层</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>Align Top</source>
        <translation>顶端对齐</translation>
    </message>
    <message>
        <source>Align Bottom</source>
        <translation>底端对齐</translation>
    </message>
    <message>
        <source>Text Align Left</source>
        <translation>文字左对齐</translation>
    </message>
    <message>
        <source>Text Align Center</source>
        <translation>文字居中</translation>
    </message>
    <message>
        <source>Text Align Right</source>
        <translation>文字右对齐</translation>
    </message>
    <message>
        <source>Text Align Top</source>
        <translation>文字顶端对齐</translation>
    </message>
    <message>
        <source>Text Align Middle</source>
        <translation>文字垂直居中</translation>
    </message>
    <message>
        <source>Text Align Bottom</source>
        <translation>文字底端对齐</translation>
    </message>
    <message>
        <source>Distribute Horizontally</source>
        <translation>水平等距分布</translation>
    </message>
    <message>
        <source>Distribute Vertically</source>
        <translation>垂直等距分布</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Image Manager</source>
        <translation>图片管理器</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>未命名</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>最近打开</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Align</source>
        <translation>对齐</translation>
    </message>
    <message>
        <source>Text Aligin</source>
        <translation>文字对齐</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Add Panel</source>
        <translation>添加面板</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>SetDisplaySize</source>
        <translation>设置显示尺寸</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>撤销 %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>重做 %1</translation>
    </message>
    <message>
        <source>Atlas config file not found.</source>
        <translation>找不到图集配置文件。</translation>
    </message>
    <message>
        <source>UI file</source>
        <translation>UI文件</translation>
    </message>
    <message>
        <source>JSON file</source>
        <translation>JSON文件</translation>
    </message>
    <message>
        <source>Saving as JSON is not supported; nothing was written to "%1".</source>
        <translation>不支持保存为 JSON；没有写入“%1”。</translation>
    </message>
    <message>
        <source>Unknown file type "%1"; nothing was written to "%2". Save as .ui.</source>
        <translation>未知文件类型“%1”；没有写入“%2”。请保存为 .ui。</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>%1%2 - Nuvek-UI Editor</source>
        <translation>%1%2 - Nuvek-UI 编辑器</translation>
    </message>
    <message>
        <source>Delete %1 controls</source>
        <translation>删除 %1 个控件</translation>
    </message>
    <message>
        <source>Cut %1 controls</source>
        <translation>剪切 %1 个控件</translation>
    </message>
    <message>
        <source>Duplicate %1</source>
        <translation>再制 %1</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（无）</translation>
    </message>
    <message>
        <source>"%1" no longer exists; it was taken off the recent list.</source>
        <translation>“%1”已不存在，已从最近列表中移除。</translation>
    </message>
    <message>
        <source>Unlock %1 controls</source>
        <translation>解锁 %1 个控件</translation>
    </message>
    <message>
        <source>Lock %1 controls</source>
        <translation>锁定 %1 个控件</translation>
    </message>
    <message>
        <source>Hide %1 controls</source>
        <translation>隐藏 %1 个控件</translation>
    </message>
    <message>
        <source>Show %1 controls</source>
        <translation>显示 %1 个控件</translation>
    </message>
    <message>
        <source>Change %2 of %1 controls</source>
        <translation>修改 %1 个控件的 %2</translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation>移动 %1</translation>
    </message>
    <message>
        <source>Move %1 controls</source>
        <translation>移动 %1 个控件</translation>
    </message>
    <message>
        <source>"%1" cannot be opened: %2</source>
        <translation>无法打开“%1”：%2</translation>
    </message>
</context>
<context>
    <name>nuvek::TOptionsFrm</name>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>WorkDir :</source>
        <translation>工作目录：</translation>
    </message>
    <message>
        <source>AssetRoot = WorkDir + data/ui/</source>
        <translation>资源目录 = 工作目录 + data/ui/</translation>
    </message>
    <message>
        <source>Font file(ttf) load from: WorkDir + font/</source>
        <translation>字体文件（ttf）读取自：工作目录 + font/</translation>
    </message>
    <message>
        <source>UI file save to: WorkDir + config/ui/</source>
        <translation>UI文件保存到：工作目录 + config/ui/</translation>
    </message>
    <message>
        <source>Grid size :</source>
        <translation>网格间距：</translation>
    </message>
    <message>
        <source> px</source>
        <translation> 像素</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Language :</source>
        <translation>语言：</translation>
    </message>
    <message>
        <source>As the system</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>(used from the next start)</source>
        <translation>（下次启动时生效）</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Type the working folder first.</source>
        <translation>请先输入工作目录。</translation>
    </message>
    <message>
        <source>The working folder "%1" cannot be used: it is a file, not a folder.</source>
        <translation>工作目录“%1”不能使用：它是文件，不是文件夹。</translation>
    </message>
    <message>
        <source>The working folder "%1" does not exist. Create it?</source>
        <translation>工作目录“%1”不存在。要创建它吗？</translation>
    </message>
    <message>
        <source>The working folder "%1" cannot be created: %2.</source>
        <translation>无法创建工作目录“%1”：%2。</translation>
    </message>
    <message>
        <source>The working folder "%1" cannot be written: %2.</source>
        <translation>无法写入工作目录“%1”：%2。</translation>
    </message>
</context>
<context>
    <name>nuvek::TPreviewFrm</name>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>nuvek::TPropEditor</name>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>nuvek::TSelectColorFrm</name>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>nuvek::TValueText</name>
    <message>
        <source>%1 takes a whole number from %2 to %3; "%4" is not one.</source>
        <translation>%1 需要 %2 到 %3 之间的整数；“%4”不是。</translation>
    </message>
    <message>
        <source>%1 is either True or False; "%2" is neither.</source>
        <translation>%1 只能是 True 或 False；“%2”都不是。</translation>
    </message>
    <message>
        <source>%1 takes a number; "%2" is not one.</source>
        <translation>%1 需要一个数字；“%2”不是。</translation>
    </message>
    <message>
        <source>%1 takes a colour as #RRGGBB, #AARRGGBB or a whole number from 0 to 4294967295; "%2" is none of these.</source>
        <translation>%1 需要颜色，写作 #RRGGBB、#AARRGGBB 或 0 到 4294967295 之间的整数；“%2”都不是。</translation>
    </message>
</context>
</TS>