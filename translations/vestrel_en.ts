<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Vestrel</name>
    <message>
        <source>1、图片解码：读取存储在电脑中的衣服含有二维码图片，将二维码内容显示在结果框中</source>
        <translation>1. Open file: reads a picture with a code stored on the computer and shows the code's content in the result box</translation>
    </message>
    <message>
        <source>2、摄像头解码：查找系统内的第一个空闲摄像头，读取摄像头拍摄到的二维码，将内容显示在结果框中</source>
        <translation>2. Camera scan: finds the first free camera of the system, reads the codes it films and shows their content in the result box</translation>
    </message>
    <message>
        <source>3、摄像头打开失败解决办法：</source>
        <translation>3. If the camera fails to open:</translation>
    </message>
    <message>
        <source>4、解码结果显示乱码：</source>
        <translation>4. The result shows garbled characters:</translation>
    </message>
    <message>
        <source>5、外部解码DLL：</source>
        <translation>5. Decoder plug-in:</translation>
    </message>
    <message>
        <source>6、外部视频DLL：</source>
        <translation>6. Camera plug-in:</translation>
    </message>
    <message>
        <source>DLL导出函数原型如下，最好用.def文件定义导出符号，防止c++编译器修饰函数名：</source>
        <translation>The library's exported function prototypes follow; best define the exported symbols in a .def file, so that the C++ compiler does not decorate the function names:</translation>
    </message>
    <message>
        <source>HRESULT成功为S_OK，失败为S_FALSE</source>
        <translation>HRESULT is S_OK on success and S_FALSE on failure</translation>
    </message>
    <message>
        <source>Vestrel (v%1) - 二维码/条形码</source>
        <translation>Vestrel (v%1) - QR Code/Barcode</translation>
    </message>
    <message>
        <source>Vestrel使用说明：</source>
        <translation>Vestrel instructions:</translation>
    </message>
    <message>
        <source>Vestrel，%1 版</source>
        <translation>Vestrel, version %1</translation>
    </message>
    <message>
        <source>hdCameraCopyVideoData传出32位数据，将4*width*height字节数据拷贝到videodata缓冲区，像素顺序RGBA</source>
        <translation>hdCameraCopyVideoData hands out 32-bit data: it copies 4*width*height bytes into the videodata buffer, pixel order RGBA</translation>
    </message>
    <message>
        <source>不是图片，或图片已损坏</source>
        <translation>Not a picture, or a damaged one</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关于 Vestrel</source>
        <translation>About Vestrel</translation>
    </message>
    <message>
        <source>关于 Vestrel(&amp;A)...</source>
        <translation>&amp;About Vestrel...</translation>
    </message>
    <message>
        <source>关闭摄像头</source>
        <translation>Stop camera</translation>
    </message>
    <message>
        <source>刷新摄像头</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>剪贴板中没有图片</source>
        <translation>No picture on the clipboard</translation>
    </message>
    <message>
        <source>勾选此项后，视频流获取将切换为外部视频dll</source>
        <translation>When this is ticked, video frames come from the plug-in camera library</translation>
    </message>
    <message>
        <source>勾选此项后，解码引擎将切换为外部解码dll</source>
        <translation>When this is ticked, decoding switches to the plug-in decoder library</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>图片 (*.bmp *.dib *.png *.jpg *.jpeg *.jpe *.gif *.pbm *.pgm *.ppm *.pnm *.tif *.tiff *.webp *.BMP *.PNG *.JPG *.JPEG *.GIF *.TIF *.TIFF *.WEBP)</source>
        <translation>Pictures (*.bmp *.dib *.png *.jpg *.jpeg *.jpe *.gif *.pbm *.pgm *.ppm *.pnm *.tif *.tiff *.webp *.BMP *.PNG *.JPG *.JPEG *.GIF *.TIF *.TIFF *.WEBP)</translation>
    </message>
    <message>
        <source>图片太大</source>
        <translation>The picture is too large</translation>
    </message>
    <message>
        <source>图片解码</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>外部视频DLL：camera_dll.so</source>
        <translation>Use camera_dll.so</translation>
    </message>
    <message>
        <source>外部解码DLL：doDecode.so</source>
        <translation>Use doDecode.so</translation>
    </message>
    <message>
        <source>大部分乱码问题是编码方式造成的，二维码编码时可能采用UTF8编码，可勾选【UTF8】</source>
        <translation>Most garbled text comes from the encoding: the code may have been made with UTF8, so tick [UTF8]</translation>
    </message>
    <message>
        <source>如果有不止一个摄像头，可以通过设备管理器禁用其他的摄像头达到切换摄像头的目的</source>
        <translation>If there is more than one camera, you can switch cameras by disabling the others in the device manager</translation>
    </message>
    <message>
        <source>官方网站：</source>
        <translation>Website: </translation>
    </message>
    <message>
        <source>未找到摄像头</source>
        <translation>No camera found</translation>
    </message>
    <message>
        <source>找到摄像头：%1 个</source>
        <translation>Cameras found: %1</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>打开、拖放或粘贴图片，或识别屏幕</source>
        <translation>Open, drop or paste a picture, or scan the screen</translation>
    </message>
    <message>
        <source>屏幕识别</source>
        <translation>Scan screen</translation>
    </message>
    <message>
        <source>已取消屏幕识别</source>
        <translation>Screen scan cancelled</translation>
    </message>
    <message>
        <source>所有文件(*.*) (*)</source>
        <translation>All files (*.*) (*)</translation>
    </message>
    <message>
        <source>打开摄像头</source>
        <translation>Camera open</translation>
    </message>
    <message>
        <source>打开摄像头失败</source>
        <translation>The camera failed to open</translation>
    </message>
    <message>
        <source>打开链接</source>
        <translation>Open link</translation>
    </message>
    <message>
        <source>承接二维码项目开发，PC/嵌入式设备     Email: </source>
        <translation>QR Code projects for PCs and embedded devices     Email: </translation>
    </message>
    <message>
        <source>摄像头属性对话框[打开摄像头失败可以尝试勾选此项，在弹出的对话框中配置分辨率，或者直接点确定即可]</source>
        <translation>Camera settings dialog [tick this if the camera fails to open; choose a resolution there, or just press OK]</translation>
    </message>
    <message>
        <source>摄像头打开失败，请尝试刷新摄像头列表</source>
        <translation>The camera failed to open; try refreshing the camera list</translation>
    </message>
    <message>
        <source>摄像头解码</source>
        <translation>Camera scan</translation>
    </message>
    <message>
        <source>无法获取屏幕截图</source>
        <translation>The screen could not be taken</translation>
    </message>
    <message>
        <source>无法读取文件</source>
        <translation>The file cannot be read</translation>
    </message>
    <message>
        <source>未找到二维码/条形码</source>
        <translation>No QR Code or barcode found</translation>
    </message>
    <message>
        <source>未选择文件</source>
        <translation>No file chosen</translation>
    </message>
    <message>
        <source>本软件后续会增加常用编码方式选择功能</source>
        <translation>A choice of common encodings will be added to this program later</translation>
    </message>
    <message>
        <source>本软件后续会增加摄像头选择功能</source>
        <translation>A choice of camera will be added to this program later</translation>
    </message>
    <message>
        <source>本软件默认使用640x480分辨率打开摄像头，某些厂商可能不支持此分辨率，导致摄像头打开失败，请勾选【摄像头属性对话框】，然后配置属性，或者直接点击确定即可</source>
        <translation>This program opens the camera at 640x480 by default; some makers do not support this resolution, so the camera fails to open. Tick [Camera settings dialog] and set the properties, or just click OK</translation>
    </message>
    <message>
        <source>正在停止摄像头解码 .....</source>
        <translation>Stopping the camera .....</translation>
    </message>
    <message>
        <source>正在重启摄像头 .....</source>
        <translation>Restarting the camera .....</translation>
    </message>
    <message>
        <source>测试有专用SDK视频设备的朋友可以将自己的视频设备封装为camera_dll.so，放在本软件所在目录即可</source>
        <translation>If you have a video device with its own SDK, wrap it as camera_dll.so and put it in this program's folder</translation>
    </message>
    <message>
        <source>测试解码库的朋友可以将自己的解码库封装为doDecode.so，放在本软件所在目录即可</source>
        <translation>If you test a decoder library, wrap it as doDecode.so and put it in this program's folder</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>粘贴图片</source>
        <translation>Paste picture</translation>
    </message>
    <message>
        <source>解码库将解码结果缓冲区指针返回，并通过nResultLen参数返回结果有效数据长度</source>
        <translation>The library returns a pointer to the result buffer, and the length of the result's valid data in nResultLen</translation>
    </message>
    <message>
        <source>解码成功</source>
        <translation>Decoded</translation>
    </message>
    <message>
        <source>请从下拉列表中选择一个摄像头</source>
        <translation>Please choose a camera from the list</translation>
    </message>
    <message>
        <source>软件将传入灰度图(每像素1字节)数据缓冲区指针，图像宽度、高度</source>
        <translation>The program passes a pointer to the grey image buffer (1 byte per pixel), the image width and height</translation>
    </message>
    <message>
        <source>正在解码……</source>
        <translation>Decoding…</translation>
    </message>
    <message>
        <source>解码成功：%1</source>
        <translation>Decoded: %1</translation>
    </message>
    <message>
        <source>解码成功：%1（图中共 %2 个码）</source>
        <translation>Decoded: %1 (%2 codes in the picture)</translation>
    </message>
    <message>
        <source>无法加载 doDecode.so，已改用内置解码器。%1</source>
        <translation>doDecode.so could not be loaded; the built-in decoder was used. %1</translation>
    </message>
    <message>
        <source>读出的文本未通过校验：%1</source>
        <translation>A text was read but refused by a check: %1</translation>
    </message>
    <message>
        <source>码制</source>
        <translation>Symbology</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>摄像头</source>
        <translation>Camera</translation>
    </message>
</context>
</TS>
